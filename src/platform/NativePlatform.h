// The window system the program runs on: each backend (platform/gtk, platform/win32)
// defines this once, and the main routine calls it, so it names no backend itself.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform {

std::unique_ptr<Platform> MakeNativePlatform();

}  // namespace tovrin::platform
