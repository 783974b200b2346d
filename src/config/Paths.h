// The program folder, composed paths, how a composed path finds its file on Linux,
// and where a path really leads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace tovrin {

// The folder of the running executable, always ending in "/"; the disc folder instead
// when one was opened at start (the program then serves it as if it stood there).
std::string ProgramFolder(platform::Platform& platform);

// The program folder followed directly by a configured value: nothing inserted,
// nothing removed. An empty value composes the folder itself.
std::string ComposePath(const std::string& folder, const std::string& value);

// The file-system path a composed path names here: every "\" is a separator, and a
// component that does not exist with its exact letter case matches the folder entry
// that equals it without regard to case (the first in name order if several do).
std::string ResolvePath(const std::string& composed);

// ResolvePath's answer, and whether some component was found only by ignoring case
// (a path that works on Windows by its nature and here by that rule alone).
struct ResolvedPath {
    std::string path;
    bool caseIgnored = false;
};
ResolvedPath ResolvePathTelling(const std::string& composed);

// The entry of folder that equals name without regard to case; the first in name
// order when several do.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name);

// Whether path names the folder or an entry inside it, both as the system finds them:
// links followed, so a link in the folder that points out of it lies outside. False
// when either names nothing. A path on another computer's share than the folder's lies
// outside by its text alone: it is never followed.
bool LiesWithin(const std::string& path, const std::string& folder);

// Whether two paths name the same entry, links followed; false when either names nothing
// or when they are on different computers' shares (told by their text alone).
bool SameEntry(const std::string& one, const std::string& other);

}  // namespace tovrin
