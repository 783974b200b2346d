// Presence test of the menu configuration file.
#include "config/MenuConfig.h"

#include <filesystem>

#include "config/Paths.h"

namespace tovrin {

std::string ConfigFilePath(platform::Platform& platform) { return ProgramFolder(platform) + kConfigFileName; }

bool ConfigFilePresent(platform::Platform& platform, const std::function<void(const std::string&)>& showMessage) {
    std::error_code ec;
    auto status = std::filesystem::status(ResolvePath(ConfigFilePath(platform)), ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return true;
    showMessage(kMissingConfigMessage);
    return false;
}

}  // namespace tovrin
