// Metafile text decoding: code pages by character set, UTF-16, and UTF-8 output.
#include "config/metafile/CodePages.h"

#include "config/Utf8.h"

namespace tovrin::metafile {

int CodePageOfCharset(std::uint8_t charset) {
    switch (charset) {
        case 238: return 1250;  // EASTEUROPE
        case 204: return 1251;  // RUSSIAN
        case 161: return 1253;  // GREEK
        case 162: return 1254;  // TURKISH
        case 177: return 1255;  // HEBREW
        case 178: return 1256;  // ARABIC
        case 186: return 1257;  // BALTIC
        case 222: return 874;   // THAI
        default: return 1252;   // ANSI, DEFAULT, and sets whose multi-byte pages are not carried
    }
}

DecodedText DecodeAnsiText(std::span<const std::uint8_t> bytes, std::uint8_t charset) {
    const char16_t* upper = UpperHalfOf(CodePageOfCharset(charset));
    DecodedText text;
    for (std::uint8_t b : bytes) {
        char32_t c = b < 0x80 ? b : upper[b - 0x80];
        if (b >= 0x80 && c == 0) c = 0xFFFD;
        std::string s;
        utf8::Append(s, c);
        text.chars.push_back(std::move(s));
        text.unitsPerChar.push_back(1);
    }
    return text;
}

DecodedText DecodeUtf16Text(std::span<const std::uint8_t> bytes) {
    DecodedText text;
    std::size_t count = bytes.size() / 2;
    auto unit = [&](std::size_t i) { return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        std::size_t used = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                used = 2;
            }
        }
        std::string s;
        utf8::Append(s, c);
        text.chars.push_back(std::move(s));
        text.unitsPerChar.push_back(used);
        i += used - 1;
    }
    return text;
}

}  // namespace tovrin::metafile
