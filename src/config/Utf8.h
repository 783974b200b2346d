// Small UTF-8 helpers: character counting and cutting, and simple letter-case mapping.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin::utf8 {

// A byte that continues a multi-byte character (10xxxxxx).
constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Appends the UTF-8 form of a character; surrogates and values beyond U+10FFFF
// become U+FFFD.
void Append(std::string& out, char32_t c);

// Number of characters (code points) in the text.
std::size_t CountChars(std::string_view text);

// The first maxChars characters of the text, never splitting a character.
std::string_view CutToChars(std::string_view text, std::size_t maxChars);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

// The lower-case form of a character: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic, the letters of the Windows code pages our files come in. Every mapped
// pair has the same UTF-8 length, so lower-casing never changes byte lengths.
char32_t ToLower(char32_t c);

// Lower-cases every character of the text (UTF-8; invalid bytes are kept as they are).
std::string ToLower(std::string_view text);

// Equal when both texts match after lower-casing every character.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tovrin::utf8
