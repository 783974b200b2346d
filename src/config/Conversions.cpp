// Placeholder conversions until the real ones land.
#include "config/Conversions.h"

#include "config/Errors.h"

namespace tovrin {

std::int32_t StrToInt(const std::string& text) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used, 10);
        if (used == text.size()) return v;
    } catch (...) {
    }
    throw EConvertError("'" + text + "' is not a valid integer value");
}
TColor StringToColor(const std::string& text) { return StrToInt(text); }
platform::Rgba ColorToRgba(TColor c) {
    if (c < 0) return {212, 208, 200, 255};
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF), 255};
}
int FontSizeToHeight(int size, int ppi) { return -((size * ppi + 36) / 72); }
std::string CutFontName(const std::string& name) { return name.substr(0, 31); }

}  // namespace tovrin
