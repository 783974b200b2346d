// The page view's refusals, each answered at once and without a dialog, so that no
// page can trap the user or get a file of theirs out of the view.
#include "platform/gtk/PageViewGuards.h"

#include <webkit2/webkit2.h>

namespace tovrin::platform::gtk {

namespace {

// No file chooser: GTK's would also save its settings and recent folders.
gboolean CancelFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

// No print dialog: a page could bring one back after every cancel, and while it is open
// nothing else of the program answers.
gboolean RefusePrinting(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

// The window keeps its place and size whatever a page asks.
gboolean RefuseFullscreen(WebKitWebView*, gpointer) { return TRUE; }

// Pointer lock, notifications, location, camera and microphone, installing media
// plugins: a disc page gets none of them.
gboolean DenyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

// A drag out of the view takes nothing along: whatever the page put in it (a link to
// any file of the user's, say) is withdrawn unless the drop lands in the program's own
// window, where a page's own drag and drop goes on working. Runs after WebKit has
// filled in the data.
void WithdrawDataLeavingTheWindow(GtkWidget* view, GdkDragContext* context, GtkSelectionData* data, guint, guint,
                                  gpointer) {
    GdkWindow* destination = gdk_drag_context_get_dest_window(context);
    if (destination && destination == gtk_widget_get_window(gtk_widget_get_toplevel(view))) return;
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, nullptr, -1);
}

}  // namespace

void GuardPageView(GtkWidget* view) {
    webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), FALSE);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(CancelFileChooser), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(RefusePrinting), nullptr);
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(RefuseFullscreen), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(DenyPermission), nullptr);
    g_signal_connect_after(view, "drag-data-get", G_CALLBACK(WithdrawDataLeavingTheWindow), nullptr);
}

}  // namespace tovrin::platform::gtk
