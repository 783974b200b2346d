// Program folder and composed paths, and how a path written on Windows finds its file
// here: "\" separates folders, letter case is matched loosely where needed.
#include "config/Paths.h"

#include <optional>
#include <string_view>
#include <vector>

#include "config/Utf8.h"
#include "platform/SystemFiles.h"

namespace tovrin {

std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
    std::optional<std::string> best;
    for (const std::string& candidate : system::FolderEntries(folder))
        if (utf8::EqualIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
    return best;
}

std::string ProgramFolder(platform::Platform& platform) {
    if (!platform.discFolder().empty()) return platform.discFolder();
    std::string exe = platform.executablePath();
    return exe.substr(0, exe.find_last_of(system::PathSeparators()) + 1);
}

std::string ComposePath(const std::string& folder, const std::string& value) { return folder + value; }

std::string ResolvePath(const std::string& composed) { return ResolvePathTelling(composed).path; }

ResolvedPath ResolvePathTelling(const std::string& composed) {
    // Where the file system ignores case and takes both separators, as written.
    if (composed.empty() || system::FileNamesIgnoreCase()) return {composed};
    bool caseIgnored = false;
    std::string path = composed;
    for (char& c : path)
        if (c == '\\') c = '/';
    const bool absolute = path.front() == '/';
    const bool endsInSeparator = path.back() == '/';

    // Resolved components so far; once one does not exist, the rest are kept as written.
    std::vector<std::string> parts;
    bool found = true;
    auto current = [&] {
        std::string folder;
        if (absolute) folder += '/';
        for (const auto& part : parts) {
            folder += part;
            folder += '/';
        }
        return folder;
    };
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Steps back in the text of the path, as Windows resolves it.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
            continue;
        }
        if (found) {
            std::string folder = current();
            if (!system::EntryExists(folder + part)) {
                if (auto match = FindIgnoringCase(folder, part)) {
                    caseIgnored = true;
                    part = *match;
                } else {
                    found = false;
                }
            }
        }
        parts.push_back(part);
    }

    std::string result = current();
    if (!parts.empty() && !endsInSeparator) result.pop_back();
    if (result.empty()) result.push_back('.');  // a relative path that stepped back to its start
    return {result, caseIgnored};
}

namespace {

// Whether two paths are on the same computer's share, or both on this computer, by
// their text: a path on another computer's share is not followed to find out.
bool OnOneShare(const std::string& one, const std::string& other) {
    return system::NetworkShareOf(one) == system::NetworkShareOf(other);
}

}  // namespace

bool LiesWithin(const std::string& path, const std::string& folder) {
    if (!OnOneShare(path, folder)) return false;
    const std::string real = system::RealPath(path);
    const std::string realFolder = system::RealPath(folder);
    if (real.empty() || realFolder.empty() || !real.starts_with(realFolder)) return false;
    if (real.size() == realFolder.size()) return true;
    // A folder's name followed by a separator: "/disc" holds "/disc/a", not "/disc2/a".
    // The root ("/", "C:\\") already ends in one.
    auto separator = [](char c) { return system::PathSeparators().find(c) != std::string_view::npos; };
    return separator(realFolder.back()) || separator(real[realFolder.size()]);
}

bool SameEntry(const std::string& one, const std::string& other) {
    if (!OnOneShare(one, other)) return false;
    const std::string real = system::RealPath(one);
    return !real.empty() && real == system::RealPath(other);
}

}  // namespace tovrin
