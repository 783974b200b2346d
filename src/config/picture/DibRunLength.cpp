// Run-length encoded (RLE8 and RLE4) bitmap pixels.
#include "config/picture/DibPixels.h"

#include <algorithm>

#include "config/picture/PictureLimits.h"

namespace tovrin::picture {

namespace {

// Below this size any picture may be decoded; above it the data must be able to
// describe the picture: one two-byte run covers at most 255 pixels, so a picture
// larger than 255 pixels per byte of data (twice over, for headroom) is refused.
constexpr std::uint64_t kFreePixels = std::uint64_t{1} << 20;
constexpr std::uint64_t kPixelsPerByte = 255 * 2;

class RunWriter {
public:
    RunWriter(platform::Raster& raster, const std::vector<platform::Rgba>& palette)
        : raster_(raster), palette_(palette) {}

    // Sets the pixel at the cursor (rows counted from the bottom) and moves right;
    // pixels outside the raster are dropped.
    void put(std::uint8_t index) {
        if (x_ < static_cast<std::uint64_t>(raster_.width) && y_ < static_cast<std::uint64_t>(raster_.height))
            raster_.at(static_cast<int>(x_), raster_.height - 1 - static_cast<int>(y_)) = palette_[index];
        ++x_;
    }
    // A run of `count` pixels alternating between two indexes (the same one for RLE8);
    // only its visible part is written, so a long run past the edge costs nothing.
    void run(int count, std::uint8_t first, std::uint8_t second) {
        const std::uint64_t width = static_cast<std::uint64_t>(raster_.width);
        if (!pastBottom() && x_ < width) {
            const std::uint64_t visible = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), width - x_);
            platform::Rgba* row = &raster_.at(0, raster_.height - 1 - static_cast<int>(y_)) + x_;
            const platform::Rgba one = palette_[first], other = palette_[second];
            if (one == other) {
                std::fill_n(row, visible, one);
            } else {
                std::uint64_t i = 0;
                for (; i + 2 <= visible; i += 2) row[i] = one, row[i + 1] = other;
                if (i < visible) row[i] = one;
            }
        }
        x_ += static_cast<std::uint64_t>(count);
    }
    void endOfLine() { x_ = 0, ++y_; }
    void move(std::uint8_t dx, std::uint8_t dy) { x_ += dx, y_ += dy; }
    bool pastBottom() const { return y_ >= static_cast<std::uint64_t>(raster_.height); }

private:
    platform::Raster& raster_;
    const std::vector<platform::Rgba>& palette_;
    std::uint64_t x_ = 0, y_ = 0;
};

void Decode(ByteReader& reader, RunWriter& out, bool fourBit) {
    while (reader.has(2) && !out.pastBottom()) {
        const std::uint8_t count = reader.u8();
        const std::uint8_t value = reader.u8();
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            if (fourBit) out.run(count, static_cast<std::uint8_t>(value >> 4), static_cast<std::uint8_t>(value & 0x0F));
            else out.run(count, value, value);
            continue;
        }
        switch (value) {
            case 0: out.endOfLine(); break;
            case 1: return;  // end of bitmap
            case 2: {
                const std::uint8_t dx = reader.u8();
                out.move(dx, reader.u8());
                break;
            }
            default: {  // absolute: `value` literal pixels, padded to a 16-bit boundary
                const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
                auto literal = reader.take(bytes);
                for (int i = 0; i < value; ++i)
                    out.put(fourBit ? static_cast<std::uint8_t>(i % 2 ? literal[i / 2] & 0x0F : literal[i / 2] >> 4)
                                    : literal[i]);
                if (bytes % 2 && reader.has(1)) reader.skip(1);
                break;
            }
        }
    }
}

}  // namespace

platform::Raster DecodeRunLength(const DibInfo& info, const std::vector<platform::Rgba>& palette,
                                 std::span<const std::uint8_t> data) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height);
    Require(pixels <= kFreePixels || pixels / kPixelsPerByte <= data.size(),
            "too little run data for the picture size");

    platform::Raster raster(info.width, info.height, palette[0]);
    RunWriter writer(raster, palette);
    ByteReader reader(data);
    try {
        Decode(reader, writer, info.compression == DibCompression::Rle4);
    } catch (const DecodeFailure&) {
        // Data cut short inside a run: what was decoded so far stands.
    }
    return raster;
}

}  // namespace tovrin::picture
