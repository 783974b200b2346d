// What keeps the page view off the network. Its content filter has WebKit refuse
// every load but the view's own scheme and what never leaves the process (data:,
// blob:, about:, the PDF viewer) before the load starts, for documents, frames, pictures, styles,
// scripts and their requests, sockets, media and preconnects alike. It is compiled
// once per view, in a private temporary folder that is gone again once the filter is
// made; nothing is written to HOME. What WebKit does on its own before any filter or
// policy is asked (it connects ahead to the server of a link the user clicks, and may
// look names up) goes to a proxy that cannot be reached.
#pragma once

#include <webkit2/webkit2.h>

namespace tovrin::platform::gtk {

// Compiles the filter and calls ready with it (nullptr when it cannot be made; the
// view must then load nothing). ready is not called once cancellable is cancelled.
void CompilePageFilter(GCancellable* cancellable, void (*ready)(WebKitUserContentFilter* filter, gpointer data),
                       gpointer data);

// Sends every connection of the context's pages to a proxy address the system refuses
// at once (a broadcast address, which a TCP connection can never have): nothing is
// sent, no name is looked up.
void LeadConnectionsNowhere(WebKitWebContext* context);

}  // namespace tovrin::platform::gtk
