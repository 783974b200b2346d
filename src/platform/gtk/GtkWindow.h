// The GTK implementation of the platform's top-level window, for the GTK platform.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// An undecorated GTK window with a drawn sizing frame around its client area.
std::unique_ptr<NativeWindow> CreateGtkWindow(const WindowSpec& desc, WindowEvents& events);

}  // namespace tovrin::platform::gtk
