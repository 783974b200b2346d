// Device-independent bitmaps inside metafile records, decoded to pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/Raster.h"

namespace tovrin::metafile {

struct DecodedDib {
    platform::Raster pixels;  // top-down
    bool bottomUp = true;     // how the rows were stored (source rectangles count from the bottom then)
};

enum class DibAlpha { Ignore, Premultiplied };

// info: the bitmap header with its colour table; bits: the pixel rows. A bitmap
// whose header or size does not fit its bytes gives nothing.
std::optional<DecodedDib> DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                    DibAlpha alpha = DibAlpha::Ignore);

// A packed bitmap: header, colour table and rows in one block, as Windows metafiles keep them.
std::optional<DecodedDib> DecodePackedDib(std::span<const std::uint8_t> packed);

}  // namespace tovrin::metafile
