// The profile (INI) reader on one file: the configuration object of one handler.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tovrin {

namespace profile {
class ProfileIndex;
}

class TIniFile {
public:
    // Touches no file and cannot fail. The first lookup reads the file once; every
    // lookup of this object is answered from that reading, so a handler pays for
    // one reading however many keys it reads. Nothing outlives the object.
    explicit TIniFile(std::string fullPath);
    virtual ~TIniFile();
    TIniFile(TIniFile&&) noexcept;
    TIniFile& operator=(TIniFile&&) noexcept;

    // Virtual, so that a reader that watches the set-up (the disc checker) can stand in.
    // The key's value in the section, or def when the section or key is absent.
    virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Empties list, then appends the section's key names in file order.
    virtual void ReadSection(const std::string& section, std::vector<std::string>& list) const;

    const std::string& FileName() const { return path_; }

private:
    // The index of the file, read on first use; nullptr when the file cannot be read.
    const profile::ProfileIndex* Index() const;

    std::string path_;
    mutable bool read_ = false;
    mutable std::unique_ptr<profile::ProfileIndex> index_;
};

}  // namespace tovrin
