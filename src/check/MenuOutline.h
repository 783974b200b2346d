// Where each section and key of a menu file stands, by line, read with the program's
// own profile syntax and encoding rules.
#pragma once

#include <string>
#include <vector>

#include "config/profile/ProfileFile.h"

namespace tovrin::check {

struct OutlineKey {
    std::string name;
    int line = 0;
};

struct OutlineSection {
    std::string name;
    int line = 0;
    std::vector<OutlineKey> keys;
};

struct MenuOutline {
    bool read = false;  // false when the file could not be read
    profile::FileEncoding encoding = profile::FileEncoding::Utf8;
    std::vector<OutlineSection> sections;  // in file order, repeated names included

    // The first section of that name (letter case ignored), the only one the program reads.
    const OutlineSection* Find(const std::string& section) const;
    // The first key of that name in that section, when there is one.
    const OutlineKey* FindKey(const std::string& section, const std::string& key) const;
    // The line of the first key of that name in that section; the section's line when
    // the key is absent; 0 when the section is absent too.
    int LineOf(const std::string& section, const std::string& key) const;
};

// The outline of the file at a file-system path.
MenuOutline ReadMenuOutline(const std::string& path);

}  // namespace tovrin::check
