// The page the view shows for a folder.
#include "platform/gtk/FolderPage.h"

#include <glib.h>

#include <algorithm>

namespace tovrin::platform::gtk {

namespace {

// Text for the page: broken UTF-8 shown as U+FFFD, markup characters escaped.
std::string Shown(const std::string& bytes) {
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    gchar* escaped = g_markup_escape_text(valid, -1);
    std::string result = escaped;
    g_free(escaped);
    g_free(valid);
    return result;
}

// A name as a relative link: every byte that could be read as something else escaped
// (":" would make "a:b" an address of scheme "a").
std::string Link(const std::string& name) {
    gchar* escaped = g_uri_escape_string(name.c_str(), "!$&'()*+,;=@", FALSE);
    std::string result = escaped;
    g_free(escaped);
    return result;
}

}  // namespace

std::string folderPage(const std::string& address, const std::string& shownPath, std::vector<FolderEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (entries.size() > kMostListedEntries) entries.resize(kMostListedEntries);
    std::string base = address.substr(0, address.find_first_of("?#"));
    if (base.empty() || base.back() != '/') base += '/';
    const std::string title = Shown(shownPath);
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><base href=\"" + Shown(base) + "\"><title>" +
                       title + "</title></head><body><h1>" + title + "</h1><ul>";
    for (const auto& entry : entries) {
        const std::string suffix = entry.isFolder ? "/" : "";
        page += "<li><a href=\"" + Shown(Link(entry.name) + suffix) + "\">" + Shown(entry.name) + suffix + "</a></li>";
    }
    page += "</ul></body></html>";
    return page;
}

}  // namespace tovrin::platform::gtk
