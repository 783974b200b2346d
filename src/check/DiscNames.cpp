/*
 * Resolves a configured value against the disc folder; where names ignore case it walks the value
 * part by part, so that a match found only by ignoring case is both reported and spelled as on the
 * disc.
 */
#include "check/DiscNames.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/SystemFiles.h"

namespace tovrin::check {

ResolvedPath ResolveOnDisc(const std::string& folder, const std::string& value) {
    const std::string composed = ComposePath(folder, value);
    if (!system::FileNamesIgnoreCase()) return ResolvePathTelling(composed);
    // Parts are appended directly to the folder, so the folder must end with its separator.
    ResolvedPath resolved{folder, false};
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find_first_of("\\/", start);
        if (end == std::string::npos) end = value.size();
        const std::string part = value.substr(start, end - start);
        // Written as the Linux program writes what it finds, so both checkers say the same.
        const std::string separator = end < value.size() ? "/" : "";
        start = end + 1;
        if (part.empty() || part == ".") {
            resolved.path += part + separator;
            continue;
        }
        if (part == "..") return {composed, false};
        const std::vector<std::string> entries = system::FolderEntries(resolved.path);
        std::string name = part;
        // Exact names win: for "Data\Pic.png" beside the entries "data" and "Pic.png", the answer
        // is folder + "data/Pic.png" with caseIgnored set.
        if (std::find(entries.begin(), entries.end(), part) == entries.end()) {
            const auto match = FindIgnoringCase(resolved.path, part);
            if (!match) return {composed, resolved.caseIgnored};
            name = *match;
            resolved.caseIgnored = true;
        }
        resolved.path += name + separator;
    }
    return resolved;
}

}  // namespace tovrin::check
