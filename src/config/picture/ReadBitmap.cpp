// Bitmap files: the file header, then the shared header and pixel decoders.
#include "config/picture/ReadBitmap.h"

#include "config/Errors.h"
#include "config/picture/BitmapGraphic.h"
#include "config/picture/ByteReader.h"
#include "config/picture/DibHeader.h"
#include "config/picture/DibPixels.h"
#include "config/picture/PngDecoder.h"

namespace tovrin::picture {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr platform::Rgba kWhite{255, 255, 255, 255};

std::shared_ptr<const Graphic> Decode(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    Require(reader.u8() == 'B' && reader.u8() == 'M', "no BM signature");
    reader.skip(8);  // file size and reserved words: often wrong, never needed
    const std::uint32_t pixelOffset = reader.u32();

    const DibInfo info = ReadDibHeader(reader);
    const std::size_t paletteStart = reader.position();
    Require(pixelOffset >= paletteStart, "pixel offset inside the header");
    Require(pixelOffset <= bytes.size(), "pixel offset past the end of the file");
    // The colour table ends where the pixels begin, whatever the header declares.
    const auto palette = ReadPalette(reader, info, (pixelOffset - paletteStart) / info.paletteEntrySize);
    auto data = bytes.subspan(pixelOffset);

    platform::Raster raster;
    switch (info.compression) {
        case DibCompression::Rgb:
        case DibCompression::BitFields: raster = DecodeUncompressed(info, palette, data, PixelAlpha::Opaque); break;
        case DibCompression::Rle8:
        case DibCompression::Rle4: raster = DecodeRunLength(info, palette, data); break;
        case DibCompression::Png:
            if (info.imageSize != 0 && info.imageSize < data.size()) data = data.first(info.imageSize);
            raster = DecodePng(data);
            for (auto& p : raster.pixels) p.a = 255;  // a bitmap has no see-through pixels of its own
            break;
        case DibCompression::Jpeg: throw DecodeFailure{"JPEG inside a bitmap"};  // no JPEG decoder in this program
    }
    // A two-colour bitmap is see-through where it is white; any other where it has the
    // colour of its bottom-left pixel.
    const platform::Rgba seeThrough = info.bitCount == 1 ? kWhite : raster.at(0, raster.height - 1);
    return std::make_shared<BitmapGraphic>(std::move(raster), seeThrough);
}

}  // namespace

std::shared_ptr<const Graphic> ReadBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    if (bytes.size() < kFileHeaderSize) throw EReadError("Stream read error");
    try {
        return Decode(bytes);
    } catch (const DecodeFailure& failure) {
        throw EInvalidGraphic("Bitmap image is not valid", failure.reason);
    }
}

}  // namespace tovrin::picture
