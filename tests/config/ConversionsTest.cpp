// Integer and colour syntax of configured values, colour codes on screen, font sizes
// and face names.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "config/Conversions.h"
#include "config/Errors.h"

namespace tovrin {
namespace {

// Returns the message of the EConvertError thrown, or (no error) when the text converts, so a
// missing throw fails the comparison. Any other exception escapes and fails the test.
std::string ConvertErrorOf(const std::string& text, TColor (*convert)(const std::string&)) {
    try {
        convert(text);
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(StrToInt, ReadsDecimalAndEveryHexForm) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Hex in the $, x, X, 0x or 0X forms is read as a 32-bit pattern, so $FFFFFFFF is -1 and
    // $80000000 is INT_MIN. A leading minus then negates it, so -$FFFFFFFF gives 1. Leading zeros
    // do not count toward the width, as $00000000000001 shows.
    const std::vector<Case> cases = {
        {"0", 0},
        {"123", 123},
        {"   42", 42},
        {"+9", 9},
        {"-5", -5},
        {"-0", 0},
        {"0000123", 123},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FF", 255},
        {"xff", 255},
        {"Xff", 255},
        {"0x0C", 12},
        {"0X0c", 12},
        {"$C", 12},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"$7FFFFFFF", INT_MAX},
        {"$00000000000001", 1},
        {"-$1", -1},
        {"-$FFFFFFFF", 1},
        {"-0x10", -16},
        {"+$10", 16},
        {"  -x7f", -127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(StrToInt, EveryMalformedValueFailsNamingIt) {
    // Only spaces may lead, and nothing may follow the digits, not even a space. Hex wider than 32
    // bits and decimals one past either end of the int32 range fail, as do other bases, units and
    // fractions.
    const std::vector<std::string> bad = {
        "",     " ",    "+",   "-",           "$",          "x",          "0x",          "-$",
        "+0X",  "- 5",  "+-5", "--5",         "12 ",        "12\t",       "\t5",         "10.5",
        "12pt", "12px", "$1G", "0x1FFFFFFFF", "$123456789", "2147483648", "-2147483649", "99999999999999999999",
        "1e3",  "0b1",  "$ 1", "#FF0000",     "00x",        "\xD0\x91",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // The message quotes the text exactly as given.
        EXPECT_EQ(ConvertErrorOf(text, &StrToInt), "'" + text + "' is not a valid integer value");
    }
}

TEST(StringToColor, EveryNameHasItsCode) {
    struct Name {
        const char* name;
        std::uint32_t code;
    };
    const std::vector<Name> names = {
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clMoneyGreen", 0xC0DCC0},
        {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},
        {"clScrollBar", 0xFF000000},
        {"clBackground", 0xFF000001},
        {"clActiveCaption", 0xFF000002},
        {"clInactiveCaption", 0xFF000003},
        {"clMenu", 0xFF000004},
        {"clWindow", 0xFF000005},
        {"clWindowFrame", 0xFF000006},
        {"clMenuText", 0xFF000007},
        {"clWindowText", 0xFF000008},
        {"clCaptionText", 0xFF000009},
        {"clActiveBorder", 0xFF00000A},
        {"clInactiveBorder", 0xFF00000B},
        {"clAppWorkSpace", 0xFF00000C},
        {"clHighlight", 0xFF00000D},
        {"clHighlightText", 0xFF00000E},
        {"clBtnFace", 0xFF00000F},
        {"clBtnShadow", 0xFF000010},
        {"clGrayText", 0xFF000011},
        {"clBtnText", 0xFF000012},
        {"clInactiveCaptionText", 0xFF000013},
        {"clBtnHighlight", 0xFF000014},
        {"cl3DDkShadow", 0xFF000015},
        {"cl3DLight", 0xFF000016},
        {"clInfoText", 0xFF000017},
        {"clInfoBk", 0xFF000018},
        {"clHotLight", 0xFF00001A},
        {"clGradientActiveCaption", 0xFF00001B},
        {"clGradientInactiveCaption", 0xFF00001C},
        {"clMenuHighlight", 0xFF00001D},
        {"clMenuBar", 0xFF00001E},
        {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000},
    };
    // Guards against a name dropped from the table.
    ASSERT_EQ(names.size(), 52u);
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        // Codes from 0xFF000000 up carry a system colour index in the low byte. The others hold
        // red in the low byte, so clRed is 0x0000FF and clBlue 0xFF0000.
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(n.name)), n.code);
    }
}

TEST(StringToColor, NamesInAnyCaseAndIntegersGiveTheSameCodes) {
    // Names match in any case, and every integer form gives the same code.
    for (const char* red : {"clRed", "clred", "CLRED", "255", "$FF", "0xff"}) EXPECT_EQ(StringToColor(red), 255) << red;
    EXPECT_EQ(StringToColor("$FF0000"), 0xFF0000);
    EXPECT_EQ(StringToColor("$FF00000F"), StringToColor("clBtnFace"));
    EXPECT_EQ(StringToColor("cl3ddkshadow"), StringToColor("cl3DDkShadow"));
}

TEST(StringToColor, NoNameAndNoIntegerFailsNamingTheValue) {
    // A value that is neither a name nor an integer fails with the integer message. Names must
    // match whole, with no trimming and no partial prefix.
    for (const std::string text : {"", "#FF0000", "clRedd", "clRe", " clRed", "clRed ", "red", "cl Red"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConvertErrorOf(text, &StringToColor), "'" + text + "' is not a valid integer value");
    }
}

TEST(ColorToRgba, RgbCodesSystemColoursAndOtherCodes) {
    using platform::Rgba;
    EXPECT_EQ(ColorToRgba(255), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(ColorToRgba(0xFF0000), (Rgba{0, 0, 255, 255}));
    // The low byte is red and the third byte blue, so 0x123456 gives red 0x56, green 0x34 and blue
    // 0x12.
    EXPECT_EQ(ColorToRgba(0x123456), (Rgba{0x56, 0x34, 0x12, 255}));
    EXPECT_EQ(ColorToRgba(StringToColor("clBtnFace")), (Rgba{236, 233, 216, 255}));
    EXPECT_EQ(ColorToRgba(StringToColor("clWindowText")), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(ColorToRgba(StringToColor("clHighlight")), (Rgba{49, 106, 197, 255}));
    EXPECT_EQ(ColorToRgba(StringToColor("clWindow")), (Rgba{255, 255, 255, 255}));
    // The system colour index is the lowest byte, whatever the bytes between.
    EXPECT_EQ(ColorToRgba(static_cast<TColor>(0x8012340Fu)), (Rgba{236, 233, 216, 255}));
    // An index with no colour gives opaque black.
    EXPECT_EQ(ColorToRgba(static_cast<TColor>(0xFF000063u)), (Rgba{0, 0, 0, 255}));  // no such index
    // clNone's code, 0x1FFFFFFF, is no system colour, and its low 24 bits are all ones, which
    // gives white.
    EXPECT_EQ(ColorToRgba(StringToColor("clNone")), (Rgba{255, 255, 255, 255}));     // low 24 bits
}

TEST(FontSizeToHeight, RoundsLikeMulDiv) {
    struct Case {
        int size, ppi, height;
    };
    const std::vector<Case>
        cases =
            {
                {9, 96, -12}, {11, 96, -15}, {12, 96, -16},  {10, 96, -13},
                {0, 96, 0},   {-9, 96, 12},  {3, 108, -5},   {-3, 108, 5},
                {1, 36, -1},  {-1, 36, 1},   {15, 120, -25}, {INT_MAX, 96, 1},  // the product does not fit: MulDiv's -1
            };
    // The height is minus size × ppi / 72, with halves rounded away from zero. For example, 11 at
    // 96 is 14.67, giving -15, and 3 at 108 is 4.5, giving -5. A negative size gives a positive
    // height. INT_MAX × 96 overflows, MulDiv gives -1, and flipping the sign makes 1.
    for (const auto& c : cases) EXPECT_EQ(FontSizeToHeight(c.size, c.ppi), c.height) << c.size << " at " << c.ppi;
}

TEST(CutFontName, KeepsThirtyOneCharacters) {
    EXPECT_EQ(CutFontName("Arial"), "Arial");
    EXPECT_EQ(CutFontName(""), "");
    EXPECT_EQ(CutFontName(std::string(40, 'a')), std::string(31, 'a'));
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\xD0\x96";  // Ж
    // Each Ж is two bytes, so 62 bytes are 31 characters; the cut counts characters, not bytes,
    // and does not split one here.
    EXPECT_EQ(CutFontName(cyrillic), cyrillic.substr(0, 62));
}

}  // namespace
}  // namespace tovrin
