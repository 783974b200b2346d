// UTF-8 character counting, cutting and letter-case mapping.
#include "config/Utf8.h"

namespace tovrin::utf8 {
namespace {

// Decodes the character at text[pos]; returns its length in bytes (1 for a byte that
// starts no valid sequence, which then stands for itself and is never case-mapped).
std::size_t Decode(std::string_view text, std::size_t pos, char32_t& c) {
    auto b0 = static_cast<unsigned char>(text[pos]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
    // and a continuation byte or 0xF8 to 0xFF gives 0; for example 0xC3 & 0xE0 is 0xC0, so 2.
    std::size_t len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    // A sequence that would run past the end is treated like a bad lead byte; 0xFFFFFFFF is no
    // code point, so ToLower can test for it.
    if (len == 0 || pos + len > text.size()) {
        c = 0xFFFFFFFF;
        return 1;
    }
    // 0x7F >> len keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3, 0x07 for
    // 4; "é" (C3 A9) gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = len == 1 ? b0 : b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b)) {
            c = 0xFFFFFFFF;
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    c = value;
    return len;
}

}  // namespace

void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each byte that is not a continuation byte counts as one, so an invalid lead byte counts as a
// character and a stray continuation byte counts as none.
std::size_t CountChars(std::string_view text) {
    std::size_t n = 0;
    for (char ch : text)
        if (!IsContinuation(static_cast<unsigned char>(ch))) ++n;
    return n;
}

std::string_view CutToChars(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // The cut falls at the lead byte of character maxChars + 1, so the continuation bytes of
        // the last kept character stay; maxChars 0 gives an empty view.
        if (chars == maxChars) return text.substr(0, i);
        ++chars;
    }
    return text;
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is in range because the text is longer than maxBytes; stepping back over
    // continuation bytes lands on a lead byte: "aé" (61 C3 A9) with maxBytes 2 finds A9 at index 2
    // and cuts to "a".
    std::size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // À to Þ map by +32 to à to þ, except × (0xD7), which has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1
    if (c >= 0x100 && c <= 0x17F) {                          // Latin Extended-A
        // İ, ı, ĸ, ŉ and ſ are left alone; none has a lower-case partner inside this block.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Ÿ maps out of the block to ÿ (0xFF); both take two bytes in UTF-8.
        if (c == 0x178) return 0xFF;
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Most pairs here put the capital on the even code point (Ā 0x100 to ā 0x101); from 0x139
        // to 0x148 and from 0x179 to 0x17E the capital is odd (Ĺ 0x139 to ĺ 0x13A).
        return (c % 2 == (oddUpper ? 1u : 0u)) ? c + 1 : c;
    }
    if (c >= 0x386 && c <= 0x3AB) {  // Greek
        // Α 0x391 maps to α 0x3B1; 0x3A2 is unassigned and is skipped.
        if (c >= 0x391 && c != 0x3A2) return c + 32;
        if (c == 0x386) return 0x3AC;
        // The accented capitals map by irregular offsets: Έ 0x388 to έ 0x3AD (+37), Ύ 0x38E to ύ
        // 0x3CD (+63).
        if (c >= 0x388 && c <= 0x38A) return c + 37;
        if (c == 0x38C) return 0x3CC;
        if (c == 0x38E || c == 0x38F) return c + 63;
        return c;
    }
    // Ѐ to Џ (0x400 to 0x40F) map by +80 to 0x450 to 0x45F; А to Я map by +32.
    if (c >= 0x400 && c <= 0x40F) return c + 80;  // Cyrillic
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) && c % 2 == 0) return c + 1;
    return c;
}

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t len = Decode(text, i, c);
        // An undecodable byte is copied as it stands and the scan moves on by one byte.
        if (c == 0xFFFFFFFF) out += text[i];
        else Append(out, ToLower(c));
        i += len;
    }
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // A byte pair is accepted quickly only when both bytes are ASCII letters differing in bit
        // 0x20; any other difference, such as '@' against '`', falls back to lower-casing both
        // whole texts and comparing them.
        if (x != y && ((x | y) >= 0x80 || (x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return ToLower(a) == ToLower(b);
    }
    return true;
}

}  // namespace tovrin::utf8
