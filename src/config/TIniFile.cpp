// The profile reader: one reading of the file per configuration object, and a scan of
// its own for the rare question the index cannot answer.
#include "config/TIniFile.h"

#include "config/OpenError.h"
#include "config/Paths.h"
#include "config/profile/ProfileFile.h"
#include "config/profile/ProfileIndex.h"
#include "platform/SystemFiles.h"

namespace tovrin {

namespace {

// True when the file has been read. A file that is no regular file (a pipe, a device)
// is an open error: reading it could block or never end; so is a file over the size
// limit, which would keep the window waiting at every reading.
template <class Scanner>
bool Scan(const std::string& path, Scanner& scanner) {
    switch (profile::ScanProfileFile(ResolvePath(path), scanner, system::UserCodePage())) {
        case profile::FileScan::Read: return true;
        case profile::FileScan::Unreadable: return false;
        case profile::FileScan::NotAFile: ThrowOpenError(path, system::NotARegularFileText());
        case profile::FileScan::TooLarge: ThrowOpenError(path, system::FileTooLargeText());
    }
    return false;
}

}  // namespace

TIniFile::TIniFile(std::string fullPath) : path_(std::move(fullPath)) {}
TIniFile::~TIniFile() = default;
TIniFile::TIniFile(TIniFile&&) noexcept = default;
TIniFile& TIniFile::operator=(TIniFile&&) noexcept = default;

const profile::ProfileIndex* TIniFile::Index() const {
    if (!read_) {
        auto index = std::make_unique<profile::ProfileIndex>();
        if (Scan(path_, *index)) index_ = std::move(index);
        read_ = true;
    }
    return index_.get();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const profile::ProfileIndex* index = Index();
    if (!index) return def;
    if (auto answer = index->value(section, key)) return answer->value_or(def);
    profile::ProfileScanner scanner(section, key);
    if (!Scan(path_, scanner) || !scanner.value()) return def;
    return *scanner.value();
}

void TIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) const {
    list.clear();
    const profile::ProfileIndex* index = Index();
    if (!index) return;
    if (const auto* keys = index->keys(section)) {
        list = *keys;
        return;
    }
    profile::ProfileScanner scanner(section, std::nullopt);
    if (Scan(path_, scanner)) list = scanner.keys();
}

}  // namespace tovrin
