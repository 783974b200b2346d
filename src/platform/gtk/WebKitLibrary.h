// WebKitGTK is loaded when the first page view starts, not with the program: a run that
// only hands over to a running copy, and every first frame, go without loading it.
// The webkit_* functions the backend calls are defined in WebKitLibrary.cpp and pass
// the call on to the library.
#pragma once

namespace tovrin::platform::gtk {

// Loads the library once; false when it cannot be loaded (the page view stays empty).
bool LoadWebKit();

}  // namespace tovrin::platform::gtk
