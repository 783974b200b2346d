// Text in a Windows code page (1252, 1251, 932 ...) turned into Unicode by the
// system's own converter (platform/CodePageConverter.h), the same way on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin::platform {

// One character of code-page text.
struct CodePageChar {
    char32_t code;      // U+FFFD where the code page defines no character
    std::uint8_t size;  // the bytes it took: 1, or 2 for a double-byte character
};

// Whether this system converts code page N.
bool CodePageAvailable(int codePage);

// Decodes bytes in code page N, appending one entry per character to out.
// - A byte the code page does not define becomes U+FFFD of size 1; so does a lead
//   byte whose next byte makes no character with it, and that next byte is then
//   decoded on its own (a cp932 trail byte 0x5C after a bad lead is a backslash).
// - A lead byte that ends the input becomes U+FFFD, unless moreFollows: then it is
//   left undecoded for the caller to send again with the next piece.
// - In a code page the system does not convert, every byte from 0x80 up is U+FFFD.
// Returns how many bytes were decoded: all of them, or all but a last lead byte.
std::size_t DecodeCodePage(int codePage, std::span<const std::uint8_t> bytes, std::vector<CodePageChar>& out,
                           bool moreFollows = false);

}  // namespace tovrin::platform
