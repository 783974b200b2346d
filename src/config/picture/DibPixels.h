// Turns the pixel data of a bitmap (uncompressed, bitfields or run-length encoded) into a raster.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config/picture/DibHeader.h"
#include "platform/Raster.h"

namespace tovrin::picture {

// The bytes one uncompressed row takes, padded to 4 bytes.
std::uint64_t DibRowBytes(std::uint64_t width, int bitCount);

// What a decoded pixel's alpha is: the alpha mask's channel where there is one (255
// elsewhere), or always 255.
enum class PixelAlpha { FromMask, Opaque };

// Decodes uncompressed or bitfields rows from the start of data, in one pass per row.
// Throws DecodeFailure when data is shorter than the rows need.
platform::Raster DecodeUncompressed(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                    std::span<const std::uint8_t> data, PixelAlpha alpha = PixelAlpha::FromMask);

// Decodes RLE8 or RLE4 data. Pixels the runs skip keep colour 0 of the palette; runs are
// clipped to the raster, and data that ends without its end mark ends the picture there.
platform::Raster DecodeRunLength(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                 std::span<const std::uint8_t> data);

}  // namespace tovrin::picture
