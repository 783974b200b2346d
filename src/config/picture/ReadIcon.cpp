// Icon files: the directory, the choice of image, and images stored as bitmaps or PNG.
#include "config/picture/ReadIcon.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "config/Errors.h"
#include "config/picture/ByteReader.h"
#include "config/picture/DibHeader.h"
#include "config/picture/DibPixels.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/PngDecoder.h"

namespace tovrin::picture {

namespace {

constexpr std::size_t kIconHeaderSize = 6;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr int kPreferredSide = 32;

struct Candidate {
    std::span<const std::uint8_t> data;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The real size and depth of one image, from its own header rather than the
// directory's often wrong fields; nothing when the image is unusable.
std::optional<Candidate> Probe(std::span<const std::uint8_t> data) {
    if (HasPngSignature(data)) {
        auto shape = ProbePng(data);
        if (!shape) return std::nullopt;
        return Candidate{data, shape->width, shape->height, shape->bitsPerPixel};
    }
    try {
        ByteReader reader(data);
        const DibInfo info = ReadDibHeader(reader);
        if (info.height / 2 < 1) return std::nullopt;
        return Candidate{data, info.width, info.height / 2, info.bitCount};
    } catch (const DecodeFailure&) {
        return std::nullopt;
    }
}

// Nearest to 32 x 32 first, then the most colours, then the earlier entry.
bool Better(const Candidate& a, const Candidate& b) {
    const int distanceA = std::abs(a.width - kPreferredSide) + std::abs(a.height - kPreferredSide);
    const int distanceB = std::abs(b.width - kPreferredSide) + std::abs(b.height - kPreferredSide);
    if (distanceA != distanceB) return distanceA < distanceB;
    return a.bitsPerPixel > b.bitsPerPixel;
}

// A bitmap image: the colour (XOR) rows at half the header's height, then a one-bit
// AND mask of the same size whose set bits are see-through. A 32-bit image with any
// alpha uses its alpha instead of the mask.
platform::Raster DecodeIconBitmap(std::span<const std::uint8_t> data) {
    ByteReader reader(data);
    DibInfo info = ReadDibHeader(reader);
    Require(info.compression == DibCompression::Rgb || info.compression == DibCompression::BitFields,
            "compressed icon image");
    info.height /= 2;
    Require(info.height >= 1, "icon image without rows");
    const std::uint64_t declared = DeclaredPaletteEntries(info);
    Require(declared <= reader.remaining() / static_cast<std::uint64_t>(info.paletteEntrySize),
            "colour table past the end of the image");
    const std::size_t paletteStart = reader.position();
    const auto palette = ReadPalette(reader, info, declared);
    reader.seek(paletteStart + static_cast<std::size_t>(declared) * static_cast<std::size_t>(info.paletteEntrySize));

    const auto pixelData = data.subspan(reader.position());
    platform::Raster raster = DecodeUncompressed(info, palette, pixelData);

    if (info.masks.alpha != 0 &&
        std::any_of(raster.pixels.begin(), raster.pixels.end(), [](platform::Rgba p) { return p.a != 0; }))
        return raster;

    const std::uint64_t colourBytes =
        DibRowBytes(static_cast<std::uint64_t>(info.width), info.bitCount) * static_cast<std::uint64_t>(info.height);
    const std::uint64_t maskStride = DibRowBytes(static_cast<std::uint64_t>(info.width), 1);
    Require(colourBytes + maskStride * static_cast<std::uint64_t>(info.height) <= pixelData.size(),
            "mask past the end of the image");
    const std::uint8_t* mask = pixelData.data() + colourBytes;
    for (int y = 0; y < info.height; ++y) {
        const int fileRow = info.topDown ? y : info.height - 1 - y;
        const std::uint8_t* row = mask + static_cast<std::size_t>(fileRow) * maskStride;
        platform::Rgba* out = raster.row(y);
        for (int x = 0; x < info.width; ++x) out[x].a = (row[x / 8] << (x % 8)) & 0x80 ? 0 : 255;
    }
    return raster;
}

std::shared_ptr<const Graphic> Decode(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    reader.u16();  // reserved
    Require(reader.u16() <= 1, "not an icon (cursor or other type)");
    const std::uint16_t count = reader.u16();
    Require(count > 0, "no images");
    Require(reader.has(std::size_t{count} * kDirectoryEntrySize), "directory past the end of the file");

    std::optional<Candidate> best;
    for (std::uint16_t i = 0; i < count; ++i) {
        reader.skip(8);  // size, colour count, planes and depth as the directory claims them
        const std::uint32_t length = reader.u32();
        const std::uint32_t offset = reader.u32();
        if (offset > bytes.size() || length > bytes.size() - offset) continue;  // outside the file
        auto candidate = Probe(bytes.subspan(offset, length));
        if (candidate && (!best || Better(*candidate, *best))) best = candidate;
    }
    Require(best.has_value(), "no usable image");
    platform::Raster raster = HasPngSignature(best->data) ? DecodePng(best->data) : DecodeIconBitmap(best->data);
    return std::make_shared<IconGraphic>(std::move(raster));
}

}  // namespace

std::shared_ptr<const Graphic> ReadIcon(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kIconHeaderSize) throw EReadError("Stream read error");
    try {
        return Decode(bytes);
    } catch (const DecodeFailure& failure) {
        throw EInvalidGraphic("Icon image is not valid", failure.reason);
    }
}

}  // namespace tovrin::picture
