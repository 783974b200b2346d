// Uncompressed and bitfields pixel rows of a bitmap.
#include "config/picture/DibPixels.h"

#include <array>
#include <bit>

namespace tovrin::picture {

namespace {

// One channel of a 16- or 32-bit pixel, widened to 8 bits by repeating its bits (so
// 5-bit 11100 becomes 11100111) or narrowed by keeping its top 8 bits. Narrow channels
// are looked up in a table made once per picture.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask)) {
        if (bits_ == 0 || bits_ >= 8) return;
        for (std::uint32_t v = 0; v < (1u << bits_); ++v) {
            std::uint32_t wide = 0;
            int filled = 0;
            for (; filled < 8; filled += bits_) wide = wide << bits_ | v;
            widened_[v] = static_cast<std::uint8_t>(wide >> (filled - 8));
        }
    }
    bool present() const { return mask_ != 0; }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return static_cast<std::uint8_t>(v >> (bits_ - 8));
        return widened_[v];
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    std::array<std::uint8_t, 128> widened_{};  // a channel below 8 bits has under 128 values
};

// Palette indexes packed most significant bits first.
template <int Bits>
void IndexedRow(const std::uint8_t* row, int width, const platform::Rgba* palette, platform::Rgba* out) {
    constexpr int perByte = 8 / Bits;
    constexpr unsigned mask = (1u << Bits) - 1;
    int x = 0;
    for (; x + perByte <= width; x += perByte) {
        const unsigned byte = *row++;
        for (int i = 0; i < perByte; ++i) out[x + i] = palette[(byte >> (8 - Bits * (i + 1))) & mask];
    }
    for (int i = 0; x < width; ++x, ++i) out[x] = palette[(*row >> (8 - Bits * (i + 1))) & mask];
}

void TrueColourRow(const std::uint8_t* row, int width, platform::Rgba* out) {
    for (int x = 0; x < width; ++x, row += 3) out[x] = {row[2], row[1], row[0], 255};
}

template <int Bytes>
void MaskedRow(const std::uint8_t* row, int width, const Channel& red, const Channel& green, const Channel& blue,
               const Channel& alpha, platform::Rgba* out) {
    const bool hasAlpha = alpha.present();
    for (int x = 0; x < width; ++x, row += Bytes) {
        std::uint32_t v = row[0] | (row[1] << 8);
        if constexpr (Bytes == 4)
            v |= static_cast<std::uint32_t>(row[2]) << 16 | static_cast<std::uint32_t>(row[3]) << 24;
        out[x] = {red(v), green(v), blue(v), hasAlpha ? alpha(v) : std::uint8_t{255}};
    }
}

}  // namespace

std::uint64_t DibRowBytes(std::uint64_t width, int bitCount) {
    return (width * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

platform::Raster DecodeUncompressed(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                    std::span<const std::uint8_t> data) {
    const std::uint64_t stride = DibRowBytes(static_cast<std::uint64_t>(info.width), info.bitCount);
    Require(stride * static_cast<std::uint64_t>(info.height) <= data.size(), "pixel data past the end of the file");

    platform::Raster raster(info.width, info.height);
    const Channel red(info.masks.red), green(info.masks.green), blue(info.masks.blue), alpha(info.masks.alpha);
    for (int y = 0; y < info.height; ++y) {
        const int fileRow = info.topDown ? y : info.height - 1 - y;
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(fileRow) * stride;
        platform::Rgba* out = &raster.at(0, y);
        switch (info.bitCount) {
            case 1: IndexedRow<1>(row, info.width, palette.data(), out); break;
            case 2: IndexedRow<2>(row, info.width, palette.data(), out); break;
            case 4: IndexedRow<4>(row, info.width, palette.data(), out); break;
            case 8: IndexedRow<8>(row, info.width, palette.data(), out); break;
            case 24: TrueColourRow(row, info.width, out); break;
            case 32: MaskedRow<4>(row, info.width, red, green, blue, alpha, out); break;
            default: MaskedRow<2>(row, info.width, red, green, blue, alpha, out); break;  // 16 bits
        }
    }
    return raster;
}

}  // namespace tovrin::picture
