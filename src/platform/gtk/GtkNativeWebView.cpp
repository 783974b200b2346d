// The page view on WebKitGTK.
#include "platform/gtk/GtkNativeWebView.h"

#include <webkit2/webkit2.h>

#include <algorithm>

#include "platform/gtk/BenchTrace.h"
#include "platform/gtk/FileUri.h"
#include "platform/gtk/PageViewGuards.h"
#include "platform/gtk/WebKitLibrary.h"

namespace tovrin::platform::gtk {

namespace {

// Marks a holder with the page view it belongs to.
constexpr const char* kPageViewKey = "tovrin-page-view";

WebKitURIRequest* NavigationRequest(WebKitPolicyDecision* decision) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    return webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
}

// Nothing is ever saved: a download is cancelled before it has a file to write.
gboolean RefuseDestination(WebKitDownload* download, gchar*, gpointer) {
    webkit_download_cancel(download);
    return TRUE;
}

void CancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(RefuseDestination), nullptr);
    webkit_download_cancel(download);
}

// One context for the run, held in memory only: no cookie, local storage, database
// or cache reaches the disk, so nothing passes from one run or disc to the next.
WebKitWebContext* PageContext() {
    static WebKitWebContext* context = [] {
        WebKitWebContext* c = webkit_web_context_new_ephemeral();
        g_signal_connect(c, "download-started", G_CALLBACK(CancelDownload), nullptr);
        return c;
    }();
    return context;
}

// WebKit asks about every frame's navigations alike; only the answer for the main
// frame's page tells which is which, so a page's own way to a new main page is
// checked there, and when it fails before any answer came.
gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    auto& events = *static_cast<WebViewEvents*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // The view opens no second window; the toolkit may send the address elsewhere.
        events.pageNavigates(webkit_uri_request_get_uri(NavigationRequest(decision)));
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
        !events.pageNavigates(webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response)))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // A file the view cannot show (a program, an archive) is left alone rather than
    // saved somewhere behind the user's back; running files is the run button's job.
    if (webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// A main page that could not be reached (no server, say) was never asked about.
gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, gpointer data) {
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;  // stopped or refused on purpose: no error page either way
    return !static_cast<WebViewEvents*>(data)->pageNavigates(address);
}

}  // namespace

GtkNativeWebView::GtkNativeWebView(GtkLayout* parent, WebViewEvents& events, const Rect& bounds)
    : parent_(parent), events_(events) {
    holder_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    g_object_ref_sink(holder_);
    g_object_set_data(G_OBJECT(holder_), kPageViewKey, this);
    gtk_layout_put(parent_, holder_, bounds.left, bounds.top);
    setBounds(bounds);
    gtk_widget_show(holder_);
    // A view added to a window already on screen starts at once.
    if (gtk_widget_get_mapped(GTK_WIDGET(parent_))) startEngine();
}

GtkNativeWebView::~GtkNativeWebView() {
    g_object_set_data(G_OBJECT(holder_), kPageViewKey, nullptr);
    // When the window went first it has destroyed the widgets already; our reference
    // keeps the holder itself alive until here.
    if (gtk_widget_get_parent(holder_)) gtk_widget_destroy(holder_);
    g_object_unref(holder_);
}

void GtkNativeWebView::StartEnginesIn(GtkLayout* client) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(client));
    for (GList* child = children; child; child = child->next)
        if (auto* view = static_cast<GtkNativeWebView*>(g_object_get_data(G_OBJECT(child->data), kPageViewKey)))
            view->startEngine();
    g_list_free(children);
}

void GtkNativeWebView::startEngine() {
    if (view_ || !LoadWebKit()) return;
    view_ = webkit_web_view_new_with_context(PageContext());
    GuardPageView(view_);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(DecidePolicy), &events_);
    g_signal_connect(view_, "load-failed", G_CALLBACK(LoadFailed), &events_);
    TraceFirstPageLoad(view_);
    gtk_box_pack_start(GTK_BOX(holder_), view_, TRUE, TRUE, 0);
    // The page's process starts before the view is mapped. WebKit counts a view mapped
    // before its first load as a page out of sight for good, and then checks on its
    // process from a timer on the main thread (after 20 s, 40 s, 80 s ...).
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), pending_.empty() ? "about:blank" : pending_.c_str());
    pending_.clear();
    gtk_widget_show(view_);
}

void GtkNativeWebView::setBounds(const Rect& r) {
    if (gtk_widget_get_parent(holder_) == GTK_WIDGET(parent_)) gtk_layout_move(parent_, holder_, r.left, r.top);
    gtk_widget_set_size_request(holder_, std::max(r.width, 0), std::max(r.height, 0));
}

bool GtkNativeWebView::navigate(const std::string& target) {
    // Always a local file: the target is a path, never an address or a command.
    std::string uri = fileUriFor(target);
    if (uri.empty()) return false;
    if (view_) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), uri.c_str());
    else pending_ = uri;
    return true;
}

}  // namespace tovrin::platform::gtk
