// WebKitGTK is loaded when the first page view starts, not with the program: a run that
// only hands over to a running copy, and every first frame, go without loading it.
// The webkit_* functions the backend calls are defined in WebKitLibrary.cpp and pass
// the call on to the library.
#pragma once

#include <webkit2/webkit2.h>

namespace tovrin::platform::gtk {

// Loads the library once; false when it cannot be loaded (the page view stays empty).
bool LoadWebKit();

// Sets the proxy of every connection the context's pages make, through whichever of
// the two ways of setting it the library has.
void SetNetworkProxy(WebKitWebContext* context, WebKitNetworkProxyMode mode, WebKitNetworkProxySettings* settings);

}  // namespace tovrin::platform::gtk
