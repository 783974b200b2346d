// The system's PNG decoder (libpng on Linux, the Windows Imaging Component on Windows):
// a PNG to straight-alpha RGBA pixels, or the reason it was not decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Raster.h"

namespace tovrin::platform {

// Bounds checked on the header's size, before any pixel is decoded.
struct PngCaps {
    std::uint64_t maxPixels = 0;     // of either side and of width * height
    std::uint64_t maxInflation = 0;  // how many times deflate can expand its input at most
};

struct PngDecoded {
    Raster raster;
    const char* failure = nullptr;  // which check failed: a short constant text; null when decoded
};

// Decodes a PNG whose signature the caller has checked.
PngDecoded DecodePng(std::span<const std::uint8_t> bytes, const PngCaps& caps);

// Why a picture of width x height in byteCount bytes is refused under the caps; null
// when it is not. Each decoder asks it once its header is read.
const char* PngSizeRefusal(std::uint64_t width, std::uint64_t height, std::size_t byteCount, const PngCaps& caps);

}  // namespace tovrin::platform
