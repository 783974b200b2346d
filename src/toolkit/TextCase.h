// Letter case of UTF-8 text, for matching typed prefixes without regard to case.
#pragma once

#include <string>

namespace tovrin {

// Lower-cases the letters of the Latin, Greek and Cyrillic alphabets; everything
// else stays as it is. Invalid UTF-8 bytes are kept.
std::string FoldCase(const std::string& utf8);

// The length in bytes of the last UTF-8 character of text (0 for empty text).
std::size_t LastCharacterLength(const std::string& utf8);

}  // namespace tovrin
