// The page view on WebKitGTK.
#include "platform/gtk/GtkNativeWebView.h"

#include <webkit2/webkit2.h>

#include <algorithm>

#include "platform/gtk/BenchTrace.h"
#include "platform/gtk/FileUri.h"
#include "platform/gtk/WebKitLibrary.h"

namespace tovrin::platform::gtk {

namespace {

// Marks a holder with the page view it belongs to.
constexpr const char* kPageViewKey = "tovrin-page-view";

// A file the view cannot show (a program, an archive) is left alone rather than
// saved somewhere behind the user's back; running files is the run button's job.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_mime_type_supported(response)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

GtkNativeWebView::GtkNativeWebView(GtkLayout* parent, const Rect& bounds) : parent_(parent) {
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
    view_ = webkit_web_view_new();
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    TraceFirstPageLoad(view_);
    gtk_box_pack_start(GTK_BOX(holder_), view_, TRUE, TRUE, 0);
    gtk_widget_show(view_);
    if (!pending_.empty()) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), pending_.c_str());
    pending_.clear();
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
