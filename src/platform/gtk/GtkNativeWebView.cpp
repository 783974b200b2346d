// The page view on WebKitGTK.
#include "platform/gtk/GtkNativeWebView.h"

#include <webkit2/webkit2.h>

#include <algorithm>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/gtk/BenchTrace.h"
#include "platform/gtk/PageAddress.h"
#include "platform/gtk/PageFilter.h"
#include "platform/gtk/PageReader.h"
#include "platform/gtk/PageViewGuards.h"
#include "platform/gtk/WebKitLibrary.h"

namespace tovrin::platform::gtk {

namespace {

// Marks a holder with the page view it belongs to.
constexpr const char* kPageViewKey = "tovrin-page-view";

// A new WebKit view. Building one leaves a small cycle of WebKit's own objects that
// nothing frees at exit; the leak check of a sanitizer build leaves alone what is
// allocated on this thread during the call, and only then.
GtkWidget* NewWebView(WebKitWebContext* context) {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler webKitsOwnCycle;
#endif
    return webkit_web_view_new_with_context(context);
}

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
// or cache reaches the disk, so nothing passes from one run or disc to the next. Pages
// come through its own scheme, read by the program.
WebKitWebContext* PageContext() {
    static WebKitWebContext* context = [] {
        WebKitWebContext* c = webkit_web_context_new_ephemeral();
        g_signal_connect(c, "download-started", G_CALLBACK(CancelDownload), nullptr);
        RegisterPageReader(c);
        LeadConnectionsNowhere(c);
        return c;
    }();
    return context;
}

// The view opens no second window. The toolkit may send the address elsewhere, or
// have a page of the disc shown in the view itself.
void OpenInstead(WebKitWebView* view, const gchar* address, WebViewEvents& events) {
    if (!address) return;
    if (events.pageNavigates(addressForToolkit(address)) && isPageAddress(address))
        webkit_web_view_load_uri(view, address);
}

gboolean DecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        OpenInstead(view, webkit_uri_request_get_uri(NavigationRequest(decision)), *static_cast<WebViewEvents*>(data));
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Navigations are left to the content filter, which stops any that leaves the
    // disc before its request (LoadFailed below).
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    // A file the view cannot show (a program, an archive) is left alone rather than
    // saved somewhere behind the user's back; running files is the run button's job.
    if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// window.open(), from the user's click only.
GtkWidget* CreateWindow(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
    if (webkit_navigation_action_is_user_gesture(action))
        OpenInstead(view, webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)),
                    *static_cast<WebViewEvents*>(data));
    return nullptr;
}

// WebKit does not tell a navigation of the main page from one of a frame inside it,
// but only the main page's failures come here. So a page's way out of the disc (a
// link, a script, a form, a refresh, top.location from a frame), which the filter has
// stopped before its request, is put to the toolkit here, with the address alone; a
// frame's is simply stopped. The view keeps its page unless the toolkit has it show
// a file, which it then reads through its own scheme like any page.
gboolean LoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* address, GError* error, gpointer data) {
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;  // stopped or refused on purpose: no error page either way
    // A page of the disc that cannot be read: the view's own error page.
    if (isPageAddress(address)) return FALSE;
    const std::string path = pathOfAddress(address);
    if (static_cast<WebViewEvents*>(data)->pageNavigates(address) && !path.empty()) {
        const std::string page = pageAddressFor(path);
        webkit_web_view_load_uri(view, page.c_str());
    }
    return TRUE;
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
    if (filterWait_) {
        g_cancellable_cancel(filterWait_);
        g_object_unref(filterWait_);
    }
    // Reads still on their way after this are refused.
    if (view_) SetPageReaderEvents(WEBKIT_WEB_VIEW(view_), nullptr);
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
    view_ = NewWebView(PageContext());
    GuardPageView(view_);
    SetPageReaderEvents(WEBKIT_WEB_VIEW(view_), &events_);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(DecidePolicy), &events_);
    g_signal_connect(view_, "create", G_CALLBACK(CreateWindow), &events_);
    g_signal_connect(view_, "load-failed", G_CALLBACK(LoadFailed), &events_);
    TraceFirstPageLoad(view_);
    gtk_box_pack_start(GTK_BOX(holder_), view_, TRUE, TRUE, 0);
    // The page's process starts before the view is mapped. WebKit counts a view mapped
    // before its first load as a page out of sight for good, and then checks on its
    // process from a timer on the main thread (after 20 s, 40 s, 80 s ...). The disc's
    // first page waits for the filter.
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), "about:blank");
    gtk_widget_show(view_);
    filterWait_ = g_cancellable_new();
    CompilePageFilter(filterWait_, &FilterReady, this);
}

void GtkNativeWebView::FilterReady(WebKitUserContentFilter* filter, gpointer data) {
    auto* self = static_cast<GtkNativeWebView*>(data);
    // Without its filter the view shows nothing at all.
    if (!filter) return;
    auto* view = WEBKIT_WEB_VIEW(self->view_);
    webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(view), filter);
    self->filtered_ = true;
    if (!self->pending_.empty()) webkit_web_view_load_uri(view, self->pending_.c_str());
    self->pending_.clear();
}

void GtkNativeWebView::setBounds(const Rect& r) {
    if (gtk_widget_get_parent(holder_) == GTK_WIDGET(parent_)) gtk_layout_move(parent_, holder_, r.left, r.top);
    gtk_widget_set_size_request(holder_, std::max(r.width, 0), std::max(r.height, 0));
}

bool GtkNativeWebView::navigate(const std::string& target) {
    // Always a local file: the target is a path, never an address or a command.
    std::string address = pageAddressFor(target);
    if (address.empty()) return false;
    if (filtered_) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), address.c_str());
    else pending_ = address;
    return true;
}

}  // namespace tovrin::platform::gtk
