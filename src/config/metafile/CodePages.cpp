// Metafile text decoding: code pages by character set (through the system's
// converter), UTF-16, and UTF-8 output.
#include "config/metafile/CodePages.h"

#include "config/Utf8.h"
#include "config/picture/ByteReader.h"
#include "platform/CodePage.h"

namespace tovrin::metafile {

// Charset values with no case of their own, SYMBOL and OEM among them, decode as 1252.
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
        case 163: return 1258;  // VIETNAMESE
        case 128: return 932;   // SHIFTJIS
        case 129: return 949;   // HANGUL
        case 134: return 936;   // GB2312
        case 136: return 950;   // CHINESEBIG5
        default: return 1252;   // ANSI, DEFAULT, SYMBOL and the rest
    }
}

DecodedText DecodeAnsiText(std::span<const std::uint8_t> bytes, std::uint8_t charset) {
    int codePage = CodePageOfCharset(charset);
    // A code page the system cannot convert falls back to 1252, so the text still decodes, though
    // its characters may be wrong.
    if (!platform::CodePageAvailable(codePage)) codePage = 1252;
    std::vector<platform::CodePageChar> chars;
    platform::DecodeCodePage(codePage, bytes, chars);
    DecodedText text;
    for (const auto& c : chars) {
        std::string s;
        // Each character becomes its own UTF-8 string, and c.size records how many bytes it took,
        // so chars and unitsPerChar stay equal in length, index for index.
        utf8::Append(s, c.code);
        text.chars.push_back(std::move(s));
        text.unitsPerChar.push_back(c.size);
    }
    return text;
}

DecodedText DecodeUtf16Text(std::span<const std::uint8_t> bytes) {
    DecodedText text;
    const picture::ByteReader units(bytes);
    // An odd trailing byte is ignored.
    std::size_t count = bytes.size() / 2;
    auto unit = [&](std::size_t i) { return static_cast<char16_t>(units.u16(2 * i)); };
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        std::size_t used = 1;
        // A high surrogate joins a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A lone surrogate stays one unit, and Append writes it as U+FFFD.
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
        // Steps past the low surrogate, so the loop's ++i reaches the unit after the pair.
        i += used - 1;
    }
    return text;
}

}  // namespace tovrin::metafile
