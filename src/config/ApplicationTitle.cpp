// The application title rule.
#include "config/ApplicationTitle.h"

#include <string_view>

#include "config/Utf8.h"
#include "platform/SystemFiles.h"

namespace tovrin {

std::string ApplicationTitle(const std::string& exePath) {
    std::string_view name = utf8::CutToBytes(exePath, 255);
    if (auto slash = name.find_last_of(system::PathSeparators()); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    name = name.substr(0, name.find('.'));
    // The first character stays as it is, however many bytes it takes.
    std::string_view first = utf8::CutToChars(name, 1);
    return std::string(first) + utf8::ToLower(name.substr(first.size()));
}

std::string ApplicationTitle(const std::string& exePath, std::string folder) {
    std::string title = ApplicationTitle(exePath);
    if (folder.empty()) return title;
    // Shown without its closing separator, except where that is all of it (a root).
    if (folder.size() > 1 && system::PathSeparators().find(folder.back()) != std::string_view::npos &&
        folder[folder.size() - 2] != ':')
        folder.pop_back();
    return title + " - " + folder;
}

}  // namespace tovrin
