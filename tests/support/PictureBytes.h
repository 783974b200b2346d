// Writes small bitmap, icon and PNG files in memory, so picture tests and benchmarks build
// their own fixtures.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Raster.h"

namespace tovrin::platform {
// Readable pixels in test failures.
inline void PrintTo(const Rgba& c, std::ostream* out) {
    *out << "rgba(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}
}  // namespace tovrin::platform

namespace tovrin::test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian 16- and 32-bit values, as every Windows picture file stores them.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);

// One pixel value per entry (palette index or packed colour), rows in the order the
// file stores them.
using PixelRows = std::vector<std::vector<std::uint32_t>>;

// Packs rows at the given depth: indexes most significant bits first, 16/24/32-bit
// values little-endian, every row padded to 4 bytes.
Bytes PackRows(int bitCount, const PixelRows& rows);

// Palette indexes run-length encoded at 8 or 4 bits (compression 1 or 2): encoded runs
// only, of at most 255 pixels, a line end after every row, then the bitmap's end.
Bytes EncodeRunLength(int bitCount, const PixelRows& rows);

struct BitmapDescription {
    std::uint32_t headerSize = 40;  // 12 core, 16..64 OS/2, 40 info, 52, 56, 108, 124
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top-down
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<platform::Rgba> palette;      // written as it is
    std::optional<std::uint32_t> colorsUsed;  // default: the palette's size
    // Written after a 40-byte header for bitfields (3 masks, 4 for code 6), inside
    // larger headers otherwise.
    std::vector<std::uint32_t> masks;
    Bytes pixels;
    std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
};

// The bitmap information header, masks and palette, without the 14-byte file header.
Bytes BuildDib(const BitmapDescription& desc);
// A whole bitmap file.
Bytes BuildBitmap(const BitmapDescription& desc);

// An icon image stored as a bitmap: colour rows and AND-mask rows in file order
// (bottom-up), the header's height doubled as icons store it.
Bytes BuildIconBitmap(int width, int height, std::uint16_t bitCount, const std::vector<platform::Rgba>& palette,
                      const PixelRows& colourRows, const PixelRows& maskRows);

// What an icon directory says of one image. The default leaves size and depth zero:
// readers must not trust them.
struct IconEntry {
    std::uint8_t width = 0, height = 0, colours = 0;  // 0 for 256 wide or high, or no palette
    std::uint16_t bitCount = 0;
};

// An icon file holding the given images (bitmap or PNG bytes), in that order; entries,
// when given, one for each image.
Bytes BuildIcon(const std::vector<Bytes>& images, std::uint16_t type = 1, const std::vector<IconEntry>& entries = {});

// A PNG of the raster (8-bit RGBA, uncompressed).
Bytes EncodePng(const platform::Raster& raster);

void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace tovrin::test
