// The bitmap information header shared by bitmap files and icon images, and its colour table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/picture/ByteReader.h"
#include "platform/Raster.h"

namespace tovrin::picture {

enum class DibCompression { Rgb, Rle8, Rle4, BitFields, Jpeg, Png };

// Where each channel sits in a 16- or 32-bit pixel; a zero mask means no such channel.
struct ChannelMasks {
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct DibInfo {
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    int bitCount = 0;
    DibCompression compression = DibCompression::Rgb;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    ChannelMasks masks;        // set for 16 and 32 bits per pixel
    int paletteEntrySize = 4;  // 3 for the core header's triples
};

// Reads the header at the reader's position and the masks that follow some headers,
// leaving the reader at the colour table. Throws DecodeFailure for an unusable header.
// The dimensions are checked against the pixel cap, not against the file.
DibInfo ReadDibHeader(ByteReader& reader);

// How many colour-table entries the header says follow it.
std::uint64_t DeclaredPaletteEntries(const DibInfo& info);

// Reads at most `available` entries of the colour table at the reader's position. The
// result has 2^bitCount entries for indexed pictures, black where the table is short;
// entries beyond that are not read. Empty for direct-colour pictures.
std::vector<platform::Rgba> ReadPalette(ByteReader& reader, const DibInfo& info, std::uint64_t available);

}  // namespace tovrin::picture
