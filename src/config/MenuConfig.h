// The menu configuration file: its place and the presence test before every use.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

namespace tovrin {

inline constexpr const char* kConfigFileName = "Vq_Auto.ini";
inline constexpr const char* kMissingConfigMessage = "Configuration file do`s not present";

// The program folder followed by the file's name.
std::string ConfigFilePath(platform::Platform& platform);

// True when the file is there. When it is not, shows the missing-file message through
// showMessage (the notice box) and returns false after it has been closed.
bool ConfigFilePresent(platform::Platform& platform, const std::function<void(const std::string&)>& showMessage);

}  // namespace tovrin
