// The address the page view loads for a local path.
#include "platform/gtk/FileUri.h"

#include <glib.h>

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

}  // namespace tovrin::platform::gtk
