// The screen the program's windows and boxes are laid out against.
#pragma once

#include <gdk/gdk.h>

#include "platform/Geometry.h"

namespace tovrin::platform::gtk {

// The primary monitor's area on the display in screen pixels (the first monitor's
// where none is primary); 1024 by 768 where the display reports no monitor.
Rect PrimaryMonitorArea(GdkDisplay* display);

}  // namespace tovrin::platform::gtk
