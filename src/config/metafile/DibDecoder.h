// Device-independent bitmaps inside metafile records, decoded to pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/metafile/PlaybackBudget.h"
#include "platform/Raster.h"

namespace tovrin::metafile {

struct DecodedDib {
    platform::Raster pixels;  // top-down
    bool bottomUp = true;     // how the rows were stored (source rectangles count from the bottom then)
};

enum class DibAlpha { Ignore, Premultiplied };

// info: the bitmap header with its colour table; bits: the pixel rows. A bitmap
// whose header or size does not fit its bytes gives nothing. Each decoder charges the
// pixels it is about to make to the budget first.
std::optional<DecodedDib> DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                    PlaybackBudget& budget, DibAlpha alpha = DibAlpha::Ignore);

// A packed bitmap: header, colour table and rows in one block, as Windows metafiles keep them.
std::optional<DecodedDib> DecodePackedDib(std::span<const std::uint8_t> packed, PlaybackBudget& budget);

// A copy of a bitmap header (or packed bitmap) that says it holds only `rows` rows,
// for records that carry a band of scan lines of a taller bitmap. The copy is
// unchanged when rows is 0 or the header is not one it knows.
std::vector<std::uint8_t> WithRows(std::span<const std::uint8_t> header, std::uint32_t rows);

// A one-bit bitmap with its two colours read as black (0 bits) and white (1 bits),
// whatever its colour table says; nothing for other depths.
std::optional<DecodedDib> DecodeMonochromeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                              PlaybackBudget& budget);
std::optional<DecodedDib> DecodeMonochromePackedDib(std::span<const std::uint8_t> packed, PlaybackBudget& budget);

}  // namespace tovrin::metafile
