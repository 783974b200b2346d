// Program folder and composed paths (first cut: no case-insensitive matching yet).
#include "config/Paths.h"

#include <algorithm>

namespace tovrin {

std::string ProgramFolder(platform::Platform& platform) {
    std::string exe = platform.executablePath();
    return exe.substr(0, exe.find_last_of('/') + 1);
}

std::string ComposePath(const std::string& folder, const std::string& value) { return folder + value; }

std::string ResolvePath(const std::string& composed) {
    std::string p = composed;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

}  // namespace tovrin
