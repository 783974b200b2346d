// The platform's cursors as the desktop's cursor theme names them.
#pragma once

#include <gdk/gdk.h>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// A new reference to the cursor (nullptr when the display has none of that name).
GdkCursor* NewCursor(GdkDisplay* display, Cursor cursor);

// Shows the cursor while the pointer is over window.
void SetWindowCursor(GdkWindow* window, Cursor cursor);

}  // namespace tovrin::platform::gtk
