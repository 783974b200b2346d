// The encoding sniffer on the bytes of small files: what it names and what it leaves
// to the profile reader.
#include "check/EncodingSniff.h"

#include <gtest/gtest.h>

namespace tovrin::check {
namespace {

using namespace std::string_literals;

TEST(EncodingSniffTest, NamesWhatTheReaderWouldMistake) {
    struct Case {
        std::string bytes;
        const char* expected;  // the start of the text; nullptr: nothing to say
        int line = 0;
    } cases[] = {
        {"[img]\r\nback=a.bmp\r\n", nullptr},
        {"\xEF\xBB\xBF[cd title]\ntext=Gr\xC3\xBCn\n", nullptr},
        {"\xFF\xFE[\0i\0m\0g\0]\0"s, nullptr},    // UTF-16 with its mark: read as meant
        {"[cd title]\ntext=Gr\xFCn\n", nullptr},  // a code page throughout: the reader's own warning
        {"[\0i\0m\0g\0]\0\r\0\n\0"s, "the file looks like UTF-16 (little-endian) without a byte-order mark"},
        {"\0[\0i\0m\0g\0]\0\r\0\n"s, "the file looks like UTF-16 (big-endian) without a byte-order mark"},
        {"[\0\0\0i\0\0\0m\0\0\0g\0\0\0]\0\0\0"s, "the file looks like UTF-32 (little-endian)"},
        {"\0\0\0[\0\0\0i\0\0\0m\0\0\0g"s, "the file looks like UTF-32 (big-endian)"},
        {"\xFF\xFE\0\0[\0\0\0"s, "the file is UTF-32, which the program does not read"},
        {"[a]\r\nx=\xC3\xA9t\xC3\xA9\r\ny=\xE9t\xE9\r\n", "the file is UTF-8 but for a byte on this line", 3},
        {"[a]\rx=\xC3\xA9\ry=\xE9\r", "the file is UTF-8 but for a byte on this line", 3},
        {"[a]\nx=\xED\xA0\x80\ny=\xC3\xA9\n", nullptr},  // a surrogate is no UTF-8: code page throughout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto trouble = SniffEncoding(c.bytes, 1252);
        if (!c.expected) {
            EXPECT_FALSE(trouble) << trouble->text;
            continue;
        }
        ASSERT_TRUE(trouble);
        EXPECT_TRUE(trouble->text.starts_with(c.expected)) << trouble->text;
        EXPECT_EQ(trouble->line, c.line);
    }
}

// A head cut inside a character is not a broken one.
TEST(EncodingSniffTest, HeadCutInsideACharacterIsNoFault) {
    std::string head = "[a]\nx=\xC3\xA9\n" + std::string(kSniffBytes - 11, 'x');
    head += "\xE2\x82";
    head.resize(kSniffBytes);
    EXPECT_FALSE(SniffEncoding(head, 1252));
}

}  // namespace
}  // namespace tovrin::check
