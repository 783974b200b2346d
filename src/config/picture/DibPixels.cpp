// Uncompressed and bitfields pixel rows of a bitmap: one tight loop per depth and mask
// shape, each writing finished pixels straight into the raster.
#include "config/picture/DibPixels.h"

#include <array>
#include <bit>
#include <cstring>

namespace tovrin::picture {

namespace {

using platform::Rgba;

constexpr std::uint32_t kOpaque = 0xFF000000;

std::uint32_t Load32(const std::uint8_t* at) {
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

void Store(Rgba* at, std::uint32_t word) { std::memcpy(static_cast<void*>(at), &word, 4); }

// One channel of a 16- or 32-bit pixel as a lookup: (pixel >> shift) & mask indexes a
// table of 8-bit values. A channel below 8 bits is widened by repeating its bits (so
// 5-bit 11100 becomes 11100111), a wider one keeps its top 8 bits, and an absent one
// reads as `absent`.
struct Channel {
    int shift = 0;
    std::uint32_t mask = 0;
    std::array<std::uint8_t, 256> value{};

    Channel(std::uint32_t bits, std::uint8_t absent) {
        if (bits == 0) {
            value[0] = absent;
            return;
        }
        const int width = std::popcount(bits);
        shift = std::countr_zero(bits);
        if (width >= 8) {
            shift += width - 8;
            mask = 0xFF;
            for (unsigned v = 0; v < 256; ++v) value[v] = static_cast<std::uint8_t>(v);
            return;
        }
        mask = (1u << width) - 1;
        for (std::uint32_t v = 0; v <= mask; ++v) {
            std::uint32_t wide = 0;
            int filled = 0;
            for (; filled < 8; filled += width) wide = wide << width | v;
            value[v] = static_cast<std::uint8_t>(wide >> (filled - 8));
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const { return value[(pixel >> shift) & mask]; }
};

struct Channels {
    Channel red, green, blue, alpha;
    Channels(const ChannelMasks& m, PixelAlpha use)
        : red(m.red, 0), green(m.green, 0), blue(m.blue, 0), alpha(use == PixelAlpha::Opaque ? 0 : m.alpha, 255) {}
};

// Palette indexes packed most significant bits first.
void Row1(const std::uint8_t* row, int width, const Rgba* palette, Rgba* out) {
    const Rgba zero = palette[0], one = palette[1];
    int x = 0;
    for (; x + 8 <= width; x += 8, ++row) {
        const unsigned byte = *row;
        for (int i = 0; i < 8; ++i) out[x + i] = (byte << i) & 0x80 ? one : zero;
    }
    for (int i = 0; x < width; ++x, ++i) out[x] = (*row << i) & 0x80 ? one : zero;
}

void Row2(const std::uint8_t* row, int width, const Rgba* palette, Rgba* out) {
    for (int x = 0; x < width; ++x) out[x] = palette[(row[x / 4] >> (6 - 2 * (x % 4))) & 3];
}

void Row4(const std::uint8_t* row, int width, const Rgba* palette, Rgba* out) {
    int x = 0;
    for (; x + 2 <= width; x += 2, ++row) {
        out[x] = palette[*row >> 4];
        out[x + 1] = palette[*row & 0x0F];
    }
    if (x < width) out[x] = palette[*row >> 4];
}

void Row8(const std::uint8_t* row, int width, const Rgba* palette, Rgba* out) {
    for (int x = 0; x < width; ++x) out[x] = palette[row[x]];
}

// Blue, green, red triples: four pixels from every three 32-bit words.
void Row24(const std::uint8_t* row, int width, Rgba* out) {
    int x = 0;
    for (; x + 4 <= width; x += 4, row += 12) {
        const std::uint32_t w0 = Load32(row), w1 = Load32(row + 4), w2 = Load32(row + 8);
        Store(out + x, kOpaque | (w0 & 0xFFFFFF));
        Store(out + x + 1, kOpaque | w0 >> 24 | (w1 & 0xFFFF) << 8);
        Store(out + x + 2, kOpaque | w1 >> 16 | (w2 & 0xFF) << 16);
        Store(out + x + 3, kOpaque | w2 >> 8);
    }
    for (; x < width; ++x, row += 3) out[x] = Rgba(row[2], row[1], row[0]);
}

// 32-bit pixels with the usual masks are already the raster's words.
void Row32Native(const std::uint8_t* row, int width, std::uint32_t forced, Rgba* out) {
    for (int x = 0; x < width; ++x, row += 4) Store(out + x, Load32(row) | forced);
}

// Any other masks. The shifts and masks are copied to locals: the pixel stores could
// otherwise alias the tables and force them to be read again for every pixel.
template <int Bytes>
void RowMasked(const std::uint8_t* row, int width, const Channels& c, Rgba* out) {
    const int rs = c.red.shift, gs = c.green.shift, bs = c.blue.shift, as = c.alpha.shift;
    const std::uint32_t rm = c.red.mask, gm = c.green.mask, bm = c.blue.mask, am = c.alpha.mask;
    const std::uint8_t *rv = c.red.value.data(), *gv = c.green.value.data(), *bv = c.blue.value.data(),
                       *av = c.alpha.value.data();
    for (int x = 0; x < width; ++x, row += Bytes) {
        const std::uint32_t v = Bytes == 4 ? Load32(row) : row[0] | static_cast<std::uint32_t>(row[1]) << 8;
        Store(out + x, static_cast<std::uint32_t>(av[(v >> as) & am]) << 24 |
                           static_cast<std::uint32_t>(rv[(v >> rs) & rm]) << 16 |
                           static_cast<std::uint32_t>(gv[(v >> gs) & gm]) << 8 | bv[(v >> bs) & bm]);
    }
}

// 32-bit masks whose channels are each 8 bits wide or more, or absent: a channel's top
// 8 bits are one shift and mask away and an absent one is a constant, so no table is
// read and the loop vectorises.
bool AllWide(const Channels& c) {
    for (const Channel* k : {&c.red, &c.green, &c.blue, &c.alpha})
        if (k->mask != 0 && k->mask != 0xFF) return false;
    return true;
}

void Row32Wide(const std::uint8_t* row, int width, const Channels& c, Rgba* out) {
    const int rs = c.red.shift, gs = c.green.shift, bs = c.blue.shift, as = c.alpha.shift;
    const std::uint32_t rm = c.red.mask, gm = c.green.mask, bm = c.blue.mask, am = c.alpha.mask;
    // A present channel's table starts at 0, an absent one's holds its constant.
    const std::uint32_t absent = static_cast<std::uint32_t>(c.alpha.value[0]) << 24 |
                                 static_cast<std::uint32_t>(c.red.value[0]) << 16 |
                                 static_cast<std::uint32_t>(c.green.value[0]) << 8 | c.blue.value[0];
    for (int x = 0; x < width; ++x, row += 4) {
        const std::uint32_t v = Load32(row);
        Store(out + x,
              absent | ((v >> as) & am) << 24 | ((v >> rs) & rm) << 16 | ((v >> gs) & gm) << 8 | ((v >> bs) & bm));
    }
}

// The two usual 16-bit shapes, 5-5-5 and 5-6-5 with no alpha, with their shifts known
// to the compiler; channels widened by repeating their top bits.
template <bool SixBitGreen>
void Row16Fixed(const std::uint8_t* row, int width, Rgba* out) {
    constexpr int greenBits = SixBitGreen ? 6 : 5;
    for (int x = 0; x < width; ++x, row += 2) {
        const std::uint32_t v = row[0] | static_cast<std::uint32_t>(row[1]) << 8;
        const std::uint32_t r = (v >> (5 + greenBits)) & 0x1F, g = (v >> 5) & ((1u << greenBits) - 1), b = v & 0x1F;
        const std::uint32_t g8 = SixBitGreen ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
        Store(out + x, kOpaque | (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2));
    }
}

bool SameMasks(const ChannelMasks& m, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return m.red == red && m.green == green && m.blue == blue;
}

bool NativeMasks(const ChannelMasks& m) {
    return SameMasks(m, 0x00FF0000, 0x0000FF00, 0x000000FF) && (m.alpha == 0xFF000000 || m.alpha == 0);
}

}  // namespace

std::uint64_t DibRowBytes(std::uint64_t width, int bitCount) {
    return (width * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

platform::Raster DecodeUncompressed(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                    std::span<const std::uint8_t> data, PixelAlpha alpha) {
    const std::uint64_t stride = DibRowBytes(static_cast<std::uint64_t>(info.width), info.bitCount);
    Require(stride * static_cast<std::uint64_t>(info.height) <= data.size(), "pixel data past the end of the file");

    platform::Raster raster(info.width, info.height, platform::Unwritten{});
    // Each depth's loop runs over all rows, so the choice is made once per picture.
    auto eachRow = [&](auto&& decodeRow) {
        for (int y = 0; y < info.height; ++y) {
            const int fileRow = info.topDown ? y : info.height - 1 - y;
            decodeRow(data.data() + static_cast<std::size_t>(fileRow) * stride, raster.row(y));
        }
    };
    const int width = info.width;
    const Rgba* colours = palette.data();
    switch (info.bitCount) {
        case 1: eachRow([&](const std::uint8_t* row, Rgba* out) { Row1(row, width, colours, out); }); break;
        case 2: eachRow([&](const std::uint8_t* row, Rgba* out) { Row2(row, width, colours, out); }); break;
        case 4: eachRow([&](const std::uint8_t* row, Rgba* out) { Row4(row, width, colours, out); }); break;
        case 8: eachRow([&](const std::uint8_t* row, Rgba* out) { Row8(row, width, colours, out); }); break;
        case 24: eachRow([&](const std::uint8_t* row, Rgba* out) { Row24(row, width, out); }); break;
        case 32:
            if (NativeMasks(info.masks)) {
                const std::uint32_t forced = alpha == PixelAlpha::Opaque || info.masks.alpha == 0 ? kOpaque : 0;
                eachRow([&](const std::uint8_t* row, Rgba* out) { Row32Native(row, width, forced, out); });
            } else {
                const Channels channels(info.masks, alpha);
                if (AllWide(channels))
                    eachRow([&](const std::uint8_t* row, Rgba* out) { Row32Wide(row, width, channels, out); });
                else eachRow([&](const std::uint8_t* row, Rgba* out) { RowMasked<4>(row, width, channels, out); });
            }
            break;
        default:  // 16 bits
            if (info.masks.alpha == 0 && SameMasks(info.masks, 0x7C00, 0x03E0, 0x001F)) {
                eachRow([&](const std::uint8_t* row, Rgba* out) { Row16Fixed<false>(row, width, out); });
            } else if (info.masks.alpha == 0 && SameMasks(info.masks, 0xF800, 0x07E0, 0x001F)) {
                eachRow([&](const std::uint8_t* row, Rgba* out) { Row16Fixed<true>(row, width, out); });
            } else {
                const Channels channels(info.masks, alpha);
                eachRow([&](const std::uint8_t* row, Rgba* out) { RowMasked<2>(row, width, channels, out); });
            }
    }
    return raster;
}

}  // namespace tovrin::picture
