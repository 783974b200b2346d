// What keeps the page view off the network.
#include "platform/gtk/PageFilter.h"

#include <glib/gstdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/gtk/PageAddress.h"
#include "platform/gtk/WebKitLibrary.h"

namespace tovrin::platform::gtk {

namespace {

// Block everything, then let through the view's own scheme, what stays in the process
// and WebKit's own PDF viewer, which it serves from the library itself (the rule
// language has no alternation: one rule a scheme). A new window (window.open) is let
// through too: it asks the view for the window, which never makes one but hands the
// address to the toolkit, so nothing loads.
std::string Rules() {
    std::string rules = R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}})";
    constexpr std::string_view kLetThrough[] = {kPageScheme, "data", "blob", "about", "webkit-pdfjs-viewer"};
    for (const std::string_view scheme : kLetThrough)
        rules += R"(,{"trigger":{"url-filter":"^)" + std::string(scheme) +
                 R"(:"},"action":{"type":"ignore-previous-rules"}})";
    rules += R"(,{"trigger":{"url-filter":".*","resource-type":["popup"]},"action":{"type":"ignore-previous-rules"}})";
    return rules + "]";
}

// The folder a compilation writes to, while it lasts; removed at exit if it is
// still there (a quit before the compilation ended). Never destroyed: the exit handler
// runs after the program's static objects are gone.
std::string& PendingFolder() {
    static auto* folder = new std::string;
    return *folder;
}

void RemoveFolder(const std::string& path) {
    if (path.empty()) return;
    if (GDir* folder = g_dir_open(path.c_str(), 0, nullptr)) {
        while (const gchar* name = g_dir_read_name(folder)) {
            gchar* file = g_build_filename(path.c_str(), name, nullptr);
            g_remove(file);
            g_free(file);
        }
        g_dir_close(folder);
    }
    g_rmdir(path.c_str());
}

void RemovePendingFolder() { RemoveFolder(PendingFolder()); }

struct Compilation {
    WebKitUserContentFilterStore* store;
    std::string folder;
    void (*ready)(WebKitUserContentFilter*, gpointer);
    gpointer data;
};

void Compiled(GObject*, GAsyncResult* result, gpointer data) {
    auto* compilation = static_cast<Compilation*>(data);
    GError* error = nullptr;
    WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(compilation->store, result, &error);
    // The compiled filter is held open by WebKit; its file is not needed any more.
    RemoveFolder(compilation->folder);
    if (PendingFolder() == compilation->folder) PendingFolder().clear();
    g_object_unref(compilation->store);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error && !cancelled) std::fprintf(stderr, "The page view's filter could not be made: %s\n", error->message);
    if (!cancelled) compilation->ready(filter, compilation->data);
    if (filter) webkit_user_content_filter_unref(filter);
    g_clear_error(&error);
    delete compilation;
}

}  // namespace

void CompilePageFilter(GCancellable* cancellable, void (*ready)(WebKitUserContentFilter*, gpointer), gpointer data) {
    GError* error = nullptr;
    // Made with mode 0700 in the system's temporary folder.
    gchar* folder = g_dir_make_tmp("tovrin-filter-XXXXXX", &error);
    if (!folder) {
        std::fprintf(stderr, "The page view's filter could not be made: %s\n", error->message);
        g_error_free(error);
        return ready(nullptr, data);
    }
    static const bool removalRegistered = std::atexit(&RemovePendingFolder) == 0;
    (void)removalRegistered;
    PendingFolder() = folder;
    auto* compilation = new Compilation{webkit_user_content_filter_store_new(folder), folder, ready, data};
    g_free(folder);
    const std::string rules = Rules();
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    webkit_user_content_filter_store_save(compilation->store, "disc-only", source, cancellable, &Compiled, compilation);
    g_bytes_unref(source);
}

void LeadConnectionsNowhere(WebKitWebContext* context) {
    WebKitNetworkProxySettings* nowhere = webkit_network_proxy_settings_new("http://255.255.255.255:9", nullptr);
    SetNetworkProxy(context, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, nowhere);
    webkit_network_proxy_settings_free(nowhere);
}

}  // namespace tovrin::platform::gtk
