// The profile reader: every read opens the file afresh and scans it just far enough.
#include "config/TIniFile.h"

#include "config/Paths.h"
#include "config/profile/ProfileFile.h"
#include "config/system/SystemFiles.h"

namespace tovrin {

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    profile::ProfileScanner scanner(section, key);
    if (!profile::ScanProfileFile(ResolvePath(path_), scanner, system::UserCodePage()) || !scanner.value()) return def;
    return *scanner.value();
}

void TIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) const {
    list.clear();
    profile::ProfileScanner scanner(section, std::nullopt);
    if (profile::ScanProfileFile(ResolvePath(path_), scanner, system::UserCodePage())) list = scanner.keys();
}

}  // namespace tovrin
