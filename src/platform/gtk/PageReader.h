// The reader behind the page view's own scheme: every page, frame, picture, style and
// script the view shows comes through it, read by the program itself after the toolkit
// allowed the path. Anything refused is answered exactly as a missing file is, so a page
// cannot tell one from the other.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Answers the scheme in a context, once for its whole life.
void RegisterPageReader(WebKitWebContext* context);

// Which toolkit a view's reads are put to; nullptr when the view goes (its reads are
// then refused).
void SetPageReaderEvents(WebKitWebView* view, WebViewEvents* events);

}  // namespace tovrin::platform::gtk
