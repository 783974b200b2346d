// Conversions of configured values: integers, colours, font sizes and names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Raster.h"

namespace tovrin::platform {
class Platform;
}

namespace tovrin {

// A colour code: $00BBGGRR for an RGB colour, top bit set for a system colour index.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clBlue = 0xFF0000, clLime = 0x00FF00;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014u);
inline constexpr TColor cl3DDkShadow = static_cast<TColor>(0xFF000015u);
inline constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016u);

// Throws EConvertError "'%s' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
// One of the colour names, else an integer; throws EConvertError with the value.
TColor StringToColor(const std::string& text);
// The colour a code stands for on screen (system colours from the fixed default scheme).
platform::Rgba ColorToRgba(TColor color);
// The colour a code stands for on the platform's screen: system colours in the system's
// current scheme where the platform reports one, else from the fixed scheme.
platform::Rgba ColorToRgba(TColor color, platform::Platform& system);
// Points to font height in pixels: -MulDiv(size, pixelsPerInch, 72).
int FontSizeToHeight(int size, int pixelsPerInch);
// A face name as the system takes it: at most 31 characters.
std::string CutFontName(const std::string& name);

}  // namespace tovrin
