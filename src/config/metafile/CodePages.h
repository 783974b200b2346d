// Metafile text to UTF-8: 8-bit text through the Windows code page of the font's
// character set, and UTF-16 text; one entry per character.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovrin::metafile {

struct DecodedText {
    std::vector<std::string> chars;         // UTF-8, one character each
    std::vector<std::size_t> unitsPerChar;  // code units (bytes or UTF-16 words) each character used
};

// The Windows code page for a font character set (ANSI and DEFAULT give 1252).
int CodePageOfCharset(std::uint8_t charset);

// count bytes in the code page of the character set (1252 where the system has not
// got that code page); a double-byte character takes two.
DecodedText DecodeAnsiText(std::span<const std::uint8_t> bytes, std::uint8_t charset);
// count UTF-16 words, little-endian.
DecodedText DecodeUtf16Text(std::span<const std::uint8_t> bytes);

}  // namespace tovrin::metafile
