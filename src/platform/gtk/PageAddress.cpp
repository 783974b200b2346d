// The page view's addresses for local paths, and back.
#include "platform/gtk/PageAddress.h"

#include <glib.h>

#include <string_view>

namespace tovrin::platform::gtk {

namespace {

constexpr std::string_view kFilePrefix = "file://";

std::string PagePrefix() { return std::string(kPageScheme) + "://"; }

// What follows the prefix ("/folder/page.htm" of "file:///folder/page.htm").
std::string_view AfterPrefix(std::string_view address, std::string_view prefix) {
    if (address.size() < prefix.size() || g_ascii_strncasecmp(address.data(), prefix.data(), prefix.size()) != 0)
        return {};
    return address.substr(prefix.size());
}

}  // namespace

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

std::string pageAddressFor(const std::string& path) {
    const std::string file = fileUriFor(path);
    if (file.empty()) return {};
    return PagePrefix() + file.substr(kFilePrefix.size());
}

bool isPageAddress(const std::string& address) { return !AfterPrefix(address, PagePrefix()).empty(); }

std::string pathOfAddress(const std::string& address) {
    std::string_view rest = AfterPrefix(address, PagePrefix());
    if (rest.empty()) rest = AfterPrefix(address, kFilePrefix);
    // No host: the path starts at once.
    if (rest.empty() || rest.front() != '/') return {};
    rest = rest.substr(0, rest.find_first_of("?#"));
    // NULL for an escaped "/" or NUL: a name holds neither.
    gchar* path = g_uri_unescape_segment(rest.data(), rest.data() + rest.size(), "/");
    if (!path) return {};
    std::string result = path;
    g_free(path);
    return result;
}

std::string addressForToolkit(const std::string& address) {
    if (!isPageAddress(address)) return address;
    return std::string(kFilePrefix) + std::string(AfterPrefix(address, PagePrefix()));
}

}  // namespace tovrin::platform::gtk
