// Presence test of the menu configuration file.
#include "config/MenuConfig.h"

#include "config/Paths.h"
#include "platform/SystemFiles.h"

namespace tovrin {

// ProgramFolder gives the opened disc folder when there is one, else the executable's folder.
std::string ConfigFilePath(platform::Platform& platform) { return ProgramFolder(platform) + kConfigFileName; }

bool ConfigFilePresent(platform::Platform& platform, const std::function<void(const std::string&)>& showMessage) {
    // Resolved so that a loosely cased name is found; anything existing that is not a folder
    // counts as present.
    const system::FileKind kind = system::KindOf(ResolvePath(ConfigFilePath(platform)));
    if (kind != system::FileKind::Missing && kind != system::FileKind::Directory) return true;
    showMessage(kMissingConfigMessage);
    return false;
}

}  // namespace tovrin
