// Uncompressed and bitfields pixel rows of a bitmap.
#include "config/picture/DibPixels.h"

#include <bit>

namespace tovrin::picture {

namespace {

// One channel of a 16- or 32-bit pixel, widened to 8 bits by repeating its bits (so
// 5-bit 11100 becomes 11100111) or narrowed by keeping its top 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask)) {}
    bool present() const { return mask_ != 0; }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return static_cast<std::uint8_t>(v >> (bits_ - 8));
        std::uint32_t wide = 0;
        int filled = 0;
        for (; filled < 8; filled += bits_) wide = wide << bits_ | v;
        return static_cast<std::uint8_t>(wide >> (filled - 8));
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
};

}  // namespace

std::uint64_t DibRowBytes(std::uint64_t width, int bitCount) {
    return (width * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

platform::Raster DecodeUncompressed(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                    std::span<const std::uint8_t> data) {
    const std::uint64_t stride = DibRowBytes(static_cast<std::uint64_t>(info.width), info.bitCount);
    Require(stride * static_cast<std::uint64_t>(info.height) <= data.size());

    platform::Raster raster(info.width, info.height);
    const Channel red(info.masks.red), green(info.masks.green), blue(info.masks.blue), alpha(info.masks.alpha);
    const int bits = info.bitCount;
    for (int y = 0; y < info.height; ++y) {
        const int fileRow = info.topDown ? y : info.height - 1 - y;
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(fileRow) * stride;
        platform::Rgba* out = &raster.at(0, y);
        for (int x = 0; x < info.width; ++x) {
            switch (bits) {
                case 1:
                case 2:
                case 4:
                case 8: {
                    const std::size_t bit = static_cast<std::size_t>(x) * bits;
                    const int shift = 8 - bits - static_cast<int>(bit % 8);
                    out[x] = palette[(row[bit / 8] >> shift) & ((1 << bits) - 1)];
                    break;
                }
                case 24: {
                    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
                    out[x] = {p[2], p[1], p[0], 255};
                    break;
                }
                default: {  // 16 or 32 bits through the masks
                    const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                    std::uint32_t v = p[0] | (p[1] << 8);
                    if (bits == 32) v |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
                    out[x] = {red(v), green(v), blue(v), alpha.present() ? alpha(v) : std::uint8_t{255}};
                    break;
                }
            }
        }
    }
    return raster;
}

}  // namespace tovrin::picture
