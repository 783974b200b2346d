// Conversions of configured values: the integer syntax, colour names and codes,
// font sizes and face names.
#include "config/Conversions.h"

#include <array>
#include <optional>
#include <string_view>

#include "config/Errors.h"
#include "config/SystemColors.h"
#include "config/Utf8.h"
#include "platform/Platform.h"

namespace tovrin {
namespace {

// The message quotes the whole text as it was given, leading spaces and sign included, not only
// the character that failed.
[[noreturn]] void NotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

// Returns -1 for any character that is not a hexadecimal digit, which StrToInt takes as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct ColorName {
    std::string_view name;
    std::uint32_t code;
};

// A code with this top byte is a system colour: ColorToRgba tests only the top bit and takes the
// low byte as the index into the scheme.
constexpr std::uint32_t kSystem = 0xFF000000u;

// Searched in order by StringToColor, first match winning; plain colours are written $00BBGGRR, so
// clRed keeps its red in the low byte. Index 25 has no name.
constexpr std::array<ColorName, 52> kColorNames{{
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
    {"clScrollBar", kSystem | 0},
    {"clBackground", kSystem | 1},
    {"clActiveCaption", kSystem | 2},
    {"clInactiveCaption", kSystem | 3},
    {"clMenu", kSystem | 4},
    {"clWindow", kSystem | 5},
    {"clWindowFrame", kSystem | 6},
    {"clMenuText", kSystem | 7},
    {"clWindowText", kSystem | 8},
    {"clCaptionText", kSystem | 9},
    {"clActiveBorder", kSystem | 10},
    {"clInactiveBorder", kSystem | 11},
    {"clAppWorkSpace", kSystem | 12},
    {"clHighlight", kSystem | 13},
    {"clHighlightText", kSystem | 14},
    {"clBtnFace", kSystem | 15},
    {"clBtnShadow", kSystem | 16},
    {"clGrayText", kSystem | 17},
    {"clBtnText", kSystem | 18},
    {"clInactiveCaptionText", kSystem | 19},
    {"clBtnHighlight", kSystem | 20},
    {"cl3DDkShadow", kSystem | 21},
    {"cl3DLight", kSystem | 22},
    {"clInfoText", kSystem | 23},
    {"clInfoBk", kSystem | 24},
    {"clHotLight", kSystem | 26},
    {"clGradientActiveCaption", kSystem | 27},
    {"clGradientInactiveCaption", kSystem | 28},
    {"clMenuHighlight", kSystem | 29},
    {"clMenuBar", kSystem | 30},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
}};

// Equal length and equal letters, a to z taken without regard to case.
bool SameName(std::string_view a, std::string_view b) {
    // Only the ASCII letters A to Z are folded; every other byte, UTF-8 ones included, must match
    // exactly.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Leading spaces are skipped but trailing ones are not, so "12 " fails. At most one sign is taken,
// so "--1" fails at its second '-'.
std::int32_t StrToInt(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    bool hex = false;
    // A hex prefix is '$', a lone 'x' or 'X', or "0x"/"0X"; "$" or "0x" alone ends at the check
    // below.
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) NotAnInteger(text);  // nothing, a lone sign or a lone prefix

    if (hex) {
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < n; ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) NotAnInteger(text);
            // Leading zeros are not counted, so "$0000000001" is accepted, but a ninth significant
            // digit would overflow 32 bits and fails.
            if (significant > 0 || d != 0) ++significant;
            if (significant > 8) NotAnInteger(text);
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        // Negative hex wraps modulo 2^32, and so does a value with its top bit set: "$FFFFFFFF"
        // and "-$1" both give -1.
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    // Decimal, accumulated as a magnitude up to 2147483648.
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') NotAnInteger(text);
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit sum never overflows; 2147483648 is let through
        // only for "-2147483648", which becomes INT32_MIN.
        if (magnitude > 2147483648ull) NotAnInteger(text);
    }
    if (!negative && magnitude > 2147483647ull) NotAnInteger(text);
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

// Names are tried before numbers, so "CLRED" is a name and "$FF" a number; anything else fails in
// StrToInt, quoting the text.
TColor StringToColor(const std::string& text) {
    for (const auto& entry : kColorNames)
        if (SameName(entry.name, text)) return static_cast<TColor>(entry.code);
    return StrToInt(text);
}

platform::Rgba ColorToRgba(TColor color) {
    auto code = static_cast<std::uint32_t>(color);
    // Only the low byte indexes the scheme. Codes without the top bit, clNone and clDefault among
    // them, are split as plain RGB bytes.
    if (code & 0x80000000u) code = SystemColorCode(static_cast<int>(code & 0xFF));
    // Red is the low byte, then green, then blue; alpha is always 255.
    return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>((code >> 8) & 0xFF),
            static_cast<std::uint8_t>((code >> 16) & 0xFF), 255};
}

platform::Rgba ColorToRgba(TColor color, platform::Platform& system) {
    const auto code = static_cast<std::uint32_t>(color);
    // A system colour the platform does not report, and every plain colour, falls back to the
    // fixed scheme.
    if (code & 0x80000000u)
        if (const std::optional<platform::Rgba> current = system.systemColor(static_cast<int>(code & 0xFF)))
            return *current;
    return ColorToRgba(color);
}

int FontSizeToHeight(int size, int pixelsPerInch) {
    // MulDiv(size, ppi, 72): the exact quotient rounded half away from zero; a result
    // that does not fit 32 bits is -1, as the system reports it.
    std::int64_t product = static_cast<std::int64_t>(size) * pixelsPerInch;
    // Example: 12 points at 96 pixels per inch is 1152, and (1152 + 36) / 72 gives 16, so the
    // height is -16; 1188 (exactly 16.5) rounds up to 17.
    std::int64_t magnitude = ((product < 0 ? -product : product) + 36) / 72;
    std::int64_t mulDiv = product < 0 ? -magnitude : magnitude;
    // An overflowing quotient becomes -1, so the height returned is 1.
    if (mulDiv > INT32_MAX || mulDiv < INT32_MIN) mulDiv = -1;
    return static_cast<int>(-mulDiv);
}

// The cut counts characters, not bytes, so a multi-byte face name may be longer than 31 bytes.
std::string CutFontName(const std::string& name) { return std::string(utf8::CutToChars(name, 31)); }

}  // namespace tovrin
