// Placeholder reader until the real profile reader lands.
#include "config/TIniFile.h"

namespace tovrin {

std::string TIniFile::ReadString(const std::string&, const std::string&, const std::string& def) const { return def; }
void TIniFile::ReadSection(const std::string&, std::vector<std::string>& list) const { list.clear(); }

}  // namespace tovrin
