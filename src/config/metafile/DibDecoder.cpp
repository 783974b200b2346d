// Decodes the device-independent bitmaps that metafiles carry: the core and info
// headers, 1 to 32 bits per pixel, uncompressed or with bit fields.
#include "config/metafile/DibDecoder.h"

#include <bit>

#include "config/metafile/MetafileBytes.h"

namespace tovrin::metafile {

namespace {

constexpr std::uint32_t Rgb = 0, BitFields = 3, AlphaBitFields = 6;
constexpr long long MaxPixels = 1LL << 26;

struct Layout {
    std::int64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::size_t headerSize = 0;
    std::size_t colorsAt = 0, colorCount = 0, colorSize = 4;
    std::size_t bitsAt = 0;  // after the colour table
};

std::optional<Layout> ReadLayout(const RecordBytes& info) {
    Layout l;
    try {
        l.headerSize = info.u32(0);
        if (l.headerSize == 12) {
            l.width = info.u16(4);
            l.height = info.i16(6);
            l.bitsPerPixel = info.u16(10);
            l.colorSize = 3;
        } else if (l.headerSize >= 40) {
            l.width = info.i32(4);
            l.height = info.i32(8);
            l.bitsPerPixel = info.u16(14);
            l.compression = info.u32(16);
            std::uint32_t used = info.u32(32);
            l.colorCount = used;
        } else {
            return std::nullopt;
        }
        std::size_t at = l.headerSize;
        if (l.compression == BitFields || l.compression == AlphaBitFields) {
            std::size_t count = l.compression == AlphaBitFields ? 4 : 3;
            // Version 4 and 5 headers hold the masks inside the header.
            std::size_t masksAt = l.headerSize >= 52 ? 40 : l.headerSize;
            for (std::size_t i = 0; i < count; ++i) l.masks[i] = info.u32(masksAt + 4 * i);
            if (l.headerSize >= 56) l.masks[3] = info.u32(52);
            if (l.headerSize < 52) at += 4 * count;
        } else if (l.compression != Rgb) {
            return std::nullopt;  // run-length and embedded JPEG/PNG rows are not drawn
        }
        if (l.bitsPerPixel <= 8) {
            std::size_t full = std::size_t{1} << l.bitsPerPixel;
            l.colorCount = (l.colorCount == 0 || l.colorCount > full) ? full : l.colorCount;
        } else if (l.colorCount > 256) {
            return std::nullopt;
        }
        l.colorsAt = at;
        l.bitsAt = at + l.colorCount * l.colorSize;
        if (!info.has(l.colorsAt, l.colorCount * l.colorSize)) return std::nullopt;
    } catch (const RecordFault&) {
        return std::nullopt;
    }
    switch (l.bitsPerPixel) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return std::nullopt;
    }
    if (l.bitsPerPixel == 16 && l.compression == Rgb) {
        l.masks[0] = 0x7C00;
        l.masks[1] = 0x03E0;
        l.masks[2] = 0x001F;
    }
    if (l.width <= 0 || l.height == 0) return std::nullopt;
    return l;
}

// A channel picked out by a mask, scaled to 0..255.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    std::uint32_t max = mask >> shift;
    return static_cast<std::uint8_t>((((value & mask) >> shift) * 255 + max / 2) / max);
}

}  // namespace

std::optional<DecodedDib> DecodeDib(std::span<const std::uint8_t> infoBytes, std::span<const std::uint8_t> bitsBytes,
                                    DibAlpha alpha) {
    RecordBytes info(infoBytes), bits(bitsBytes);
    auto layout = ReadLayout(info);
    if (!layout) return std::nullopt;
    const Layout& l = *layout;
    std::int64_t rows = l.height < 0 ? -l.height : l.height;
    if (l.width > MaxPixels || rows > MaxPixels || l.width * rows > MaxPixels) return std::nullopt;
    std::int64_t stride = (l.width * l.bitsPerPixel + 31) / 32 * 4;
    if (stride * rows > static_cast<std::int64_t>(bits.size())) return std::nullopt;

    std::vector<platform::Rgba> palette(l.colorCount);
    for (std::size_t i = 0; i < l.colorCount; ++i) {
        std::size_t at = l.colorsAt + i * l.colorSize;
        palette[i] = {info.u8(at + 2), info.u8(at + 1), info.u8(at), 255};
    }

    DecodedDib out;
    out.bottomUp = l.height > 0;
    out.pixels = platform::Raster(static_cast<int>(l.width), static_cast<int>(rows));
    for (std::int64_t row = 0; row < rows; ++row) {
        std::size_t rowAt = static_cast<std::size_t>(row * stride);
        int y = static_cast<int>(out.bottomUp ? rows - 1 - row : row);
        for (std::int64_t x = 0; x < l.width; ++x) {
            platform::Rgba c{0, 0, 0, 255};
            switch (l.bitsPerPixel) {
                case 1: case 4: case 8: {
                    std::size_t bit = static_cast<std::size_t>(x) * l.bitsPerPixel;
                    std::uint8_t byte = bits.u8(rowAt + bit / 8);
                    unsigned index = (byte >> (8 - l.bitsPerPixel - bit % 8)) & ((1u << l.bitsPerPixel) - 1);
                    if (index < palette.size()) c = palette[index];
                    break;
                }
                case 16: {
                    std::uint32_t v = bits.u16(rowAt + static_cast<std::size_t>(x) * 2);
                    c = {Channel(v, l.masks[0]), Channel(v, l.masks[1]), Channel(v, l.masks[2]), 255};
                    break;
                }
                case 24: {
                    std::size_t at = rowAt + static_cast<std::size_t>(x) * 3;
                    c = {bits.u8(at + 2), bits.u8(at + 1), bits.u8(at), 255};
                    break;
                }
                case 32: {
                    std::uint32_t v = bits.u32(rowAt + static_cast<std::size_t>(x) * 4);
                    if (l.compression == Rgb) c = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                                   static_cast<std::uint8_t>(v), 255};
                    else c = {Channel(v, l.masks[0]), Channel(v, l.masks[1]), Channel(v, l.masks[2]), 255};
                    if (alpha == DibAlpha::Premultiplied) {
                        std::uint8_t a = static_cast<std::uint8_t>(v >> 24);
                        auto un = [a](std::uint8_t ch) {
                            return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min(255, ch * 255 / a));
                        };
                        c = {un(c.r), un(c.g), un(c.b), a};
                    }
                    break;
                }
                default: break;
            }
            out.pixels.at(static_cast<int>(x), y) = c;
        }
    }
    return out;
}

std::optional<DecodedDib> DecodePackedDib(std::span<const std::uint8_t> packed) {
    auto layout = ReadLayout(RecordBytes(packed));
    if (!layout || layout->bitsAt > packed.size()) return std::nullopt;
    return DecodeDib(packed.first(layout->bitsAt), packed.subspan(layout->bitsAt));
}

}  // namespace tovrin::metafile
