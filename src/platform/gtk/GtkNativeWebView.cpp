// The page view on WebKitGTK.
#include "platform/gtk/GtkNativeWebView.h"

#include <webkit2/webkit2.h>

#include <algorithm>

#include "platform/gtk/FileUri.h"

namespace tovrin::platform::gtk {

std::string fileUriFor(const std::string& path) {
    if (path.empty()) return {};
    gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    g_free(absolute);
    if (!uri) return {};
    std::string result = uri;
    g_free(uri);
    // A folder keeps its closing separator, so the view sees it as a folder.
    if (path.back() == '/' && result.back() != '/') result += '/';
    return result;
}

namespace {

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
    view_ = webkit_web_view_new();
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    g_object_ref_sink(view_);
    gtk_layout_put(parent_, view_, bounds.left, bounds.top);
    setBounds(bounds);
    gtk_widget_show(view_);
}

GtkNativeWebView::~GtkNativeWebView() {
    // When the window went first it has destroyed the widget already; our reference
    // keeps the object itself alive until here.
    if (gtk_widget_get_parent(view_)) gtk_widget_destroy(view_);
    g_object_unref(view_);
}

void GtkNativeWebView::setBounds(const Rect& r) {
    if (gtk_widget_get_parent(view_) == GTK_WIDGET(parent_)) gtk_layout_move(parent_, view_, r.left, r.top);
    gtk_widget_set_size_request(view_, std::max(r.width, 0), std::max(r.height, 0));
}

bool GtkNativeWebView::navigate(const std::string& target) {
    // Always a local file: the target is a path, never an address or a command.
    std::string uri = fileUriFor(target);
    if (uri.empty()) return false;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), uri.c_str());
    return true;
}

}  // namespace tovrin::platform::gtk
