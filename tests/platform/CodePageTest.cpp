// The system's code-page converter: single- and double-byte pages, bad bytes, and
// lead bytes cut off at the end of a piece.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrin::platform {
namespace {

struct Decoded {
    std::u32string text;
    std::vector<int> sizes;
    std::size_t used;
};

Decoded Decode(int codePage, const std::string& bytes, bool moreFollows = false) {
    std::vector<CodePageChar> chars;
    std::size_t used = DecodeCodePage(codePage, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                      chars, moreFollows);
    Decoded d{{}, {}, used};
    for (const auto& c : chars) {
        d.text += c.code;
        d.sizes.push_back(c.size);
    }
    return d;
}

TEST(CodePage, DecodesSingleAndDoubleBytePages) {
    struct Case {
        int codePage;
        std::string bytes;
        std::u32string text;
        std::vector<int> sizes;
    } cases[] = {
        {1252, "a\x80\xE9", U"a\u20AC\u00E9", {1, 1, 1}},
        {1251, "\xCF\xF0\xE8", U"\u041F\u0440\u0438", {1, 1, 1}},
        {1250, "\xA5\xB9", U"\u0104\u0105", {1, 1}},
        // 表示\ : the first character's trail byte is a backslash.
        {932, "\x95\x5C\x8E\xA6\\", U"\u8868\u793A\\", {2, 2, 1}},
        {932, "\xB1", U"\uFF71", {1}},  // half-width katakana: one byte
        {936, "\xD6\xD0", U"\u4E2D", {2}},
        {949, "\xC7\xD1", U"\uD55C", {2}},
        {950, "\xA4\xA4", U"\u4E2D", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        ASSERT_TRUE(CodePageAvailable(c.codePage));
        Decoded d = Decode(c.codePage, c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.sizes, c.sizes);
        EXPECT_EQ(d.used, c.bytes.size());
    }
}

TEST(CodePage, BadBytesBecomeReplacementCharacters) {
    // A byte 1252 leaves undefined.
    EXPECT_EQ(Decode(1252, "a\x81z").text, U"a\uFFFDz");
    // A lead byte before a byte that makes no pair with it: the next byte stands alone.
    Decoded bad = Decode(932, "\x81\n\x81\x5C");
    EXPECT_EQ(bad.text, U"\uFFFD\n\u2015");
    EXPECT_EQ(bad.sizes, (std::vector<int>{1, 1, 2}));
    // A code page this system does not convert.
    EXPECT_FALSE(CodePageAvailable(12345));
    EXPECT_EQ(Decode(12345, "ab\xC0").text, U"ab\uFFFD");
}

TEST(CodePage, ALastLeadByteWaitsOnlyWhenMoreFollows) {
    Decoded waiting = Decode(932, "a\x95", true);
    EXPECT_EQ(waiting.text, U"a");
    EXPECT_EQ(waiting.used, 1u);
    Decoded ended = Decode(932, "a\x95");
    EXPECT_EQ(ended.text, U"a\uFFFD");
    EXPECT_EQ(ended.used, 2u);
}

}  // namespace
}  // namespace tovrin::platform
