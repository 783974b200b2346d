// Code-page text through the system's own converter, MultiByteToWideChar.
#include <windows.h>

#include <array>
#include <map>

#include "platform/CodePage.h"

namespace tovrin::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character of one or two bytes; U+FFFD when the code page defines none.
char32_t Convert(UINT codePage, const std::uint8_t* bytes, int count) {
    wchar_t units[4] = {};
    const int made =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes), count, units, 4);
    if (made == 1) return units[0];
    if (made == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
    return kReplacement;
}

// What the system knows of a code page, looked up once per page.
struct PageFacts {
    bool available = false;
    bool doubleByte = false;
    std::array<char32_t, 256> single{};  // the character of each single byte
};

const PageFacts& FactsOf(int codePage) {
    static std::map<int, PageFacts> known;
    auto [at, added] = known.try_emplace(codePage);
    PageFacts& facts = at->second;
    if (!added) return facts;
    CPINFO info{};
    facts.available =
        codePage > 0 && IsValidCodePage(static_cast<UINT>(codePage)) && GetCPInfo(static_cast<UINT>(codePage), &info);
    facts.doubleByte = facts.available && info.MaxCharSize == 2;
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t byte = static_cast<std::uint8_t>(b);
        if (b < 0x80) facts.single[b] = static_cast<char32_t>(b);
        else if (!facts.available) facts.single[b] = kReplacement;
        else facts.single[b] = Convert(static_cast<UINT>(codePage), &byte, 1);
        // The system hands a byte its page leaves undefined through as the C1 control
        // of the same number: that is no character of the page.
        if (b >= 0x80 && b <= 0x9F && facts.single[b] == static_cast<char32_t>(b)) facts.single[b] = kReplacement;
    }
    return facts;
}

}  // namespace

bool CodePageAvailable(int codePage) { return FactsOf(codePage).available; }

std::size_t DecodeCodePage(int codePage, std::span<const std::uint8_t> bytes, std::vector<CodePageChar>& out,
                           bool moreFollows) {
    const PageFacts& facts = FactsOf(codePage);
    const UINT page = static_cast<UINT>(codePage);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t byte = bytes[i];
        if (byte < 0x80 || !facts.doubleByte || !IsDBCSLeadByteEx(page, byte)) {
            out.push_back({facts.single[byte], 1});
            ++i;
            continue;
        }
        if (i + 1 == bytes.size()) {
            if (moreFollows) return i;  // the pair ends in the next piece
            out.push_back({kReplacement, 1});
            ++i;
            continue;
        }
        const char32_t pair = Convert(page, &bytes[i], 2);
        if (pair == kReplacement) {
            // No character: the lead byte alone is replaced and the next byte read anew.
            out.push_back({kReplacement, 1});
            ++i;
        } else {
            out.push_back({pair, 2});
            i += 2;
        }
    }
    return i;
}

}  // namespace tovrin::platform
