// A bare top-level window of the designed size: stands in for the skinned window
// until that one is built, and is what the platform's createWindow hands out.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

std::unique_ptr<NativeWindow> CreatePlainGtkWindow(const WindowSpec& spec, WindowEvents& events);

}  // namespace tovrin::platform::gtk
