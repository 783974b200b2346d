// The profile (INI) reader on one file: the configuration object of one handler.
#pragma once

#include <string>
#include <vector>

namespace tovrin {

class TIniFile {
public:
    // Touches no file and cannot fail; every read opens the file afresh.
    explicit TIniFile(std::string fullPath) : path_(std::move(fullPath)) {}
    virtual ~TIniFile() = default;
    TIniFile(const TIniFile&) = default;
    TIniFile& operator=(const TIniFile&) = default;

    // Virtual, so that a reader that watches the set-up (the disc checker) can stand in.
    // The key's value in the section, or def when the section or key is absent.
    virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Empties list, then appends the section's key names in file order.
    virtual void ReadSection(const std::string& section, std::vector<std::string>& list) const;

    const std::string& FileName() const { return path_; }

private:
    std::string path_;
};

}  // namespace tovrin
