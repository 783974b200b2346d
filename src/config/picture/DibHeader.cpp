// Parses the core, info, v2 to v5 and OS/2 2.x bitmap headers into one description.
#include "config/picture/DibHeader.h"

#include <algorithm>
#include <bit>

#include "config/picture/PictureLimits.h"

namespace tovrin::picture {

namespace {

// Sizes of the Windows headers; each later header extends the one before, so fields read at fixed
// offsets from the header's start mean the same in every one of them.
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kV2Header = 52;  // info + red, green and blue masks
constexpr std::uint32_t kV3Header = 56;  // v2 + alpha mask
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;
// OS/2 2.x headers may be cut short after any field, so any even size from 16 to 64 is taken,
// except the Windows sizes in that range, which count as Windows headers.
constexpr std::uint32_t kOs2MinHeader = 16;
constexpr std::uint32_t kOs2MaxHeader = 64;

bool IsWindowsInfoHeader(std::uint32_t size) {
    return size == kInfoHeader || size == kV2Header || size == kV3Header || size == kV4Header || size == kV5Header;
}

bool IsOs2Header(std::uint32_t size) {
    return size >= kOs2MinHeader && size <= kOs2MaxHeader && size % 2 == 0 && !IsWindowsInfoHeader(size);
}

constexpr const char* kOs2Compression = "OS/2 compression";
constexpr const char* kBitCount = "bit count not allowed for the compression";

// The compression codes of the Windows headers; OS/2 uses 3 and 4 for Huffman and
// RLE24 instead, which nothing on a disc writes and which are refused.
DibCompression CompressionFromCode(std::uint32_t code, bool os2) {
    // Codes 3 and 6 both give BitFields; the header reader reads the extra alpha mask after a bare
    // info header only when the code is 6.
    switch (code) {
        case 0: return DibCompression::Rgb;
        case 1: return DibCompression::Rle8;
        case 2: return DibCompression::Rle4;
        case 3: Require(!os2, kOs2Compression); return DibCompression::BitFields;
        case 4: Require(!os2, kOs2Compression); return DibCompression::Jpeg;
        case 5: Require(!os2, kOs2Compression); return DibCompression::Png;
        case 6: Require(!os2, kOs2Compression); return DibCompression::BitFields;  // alpha bitfields
        default: throw DecodeFailure{"unknown compression"};
    }
}

bool IsContiguous(std::uint32_t mask) {
    // A zero mask marks an absent channel and passes; returning early also keeps countr_zero(0),
    // which is 32, out of the shift.
    if (mask == 0) return true;
    // Shifting out the trailing zeros leaves a run of ones if the mask has no gaps. For example,
    // 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0, so it passes. 0x0505 becomes 0x101, and 0x101 &
    // 0x102 is 0x100, so it fails.
    std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

void CheckBitCount(const DibInfo& info) {
    switch (info.compression) {
        case DibCompression::Rgb: {
            const int allowed[] = {1, 2, 4, 8, 16, 24, 32};
            Require(std::find(std::begin(allowed), std::end(allowed), info.bitCount) != std::end(allowed), kBitCount);
            break;
        }
        case DibCompression::Rle8: Require(info.bitCount == 8, kBitCount); break;
        case DibCompression::Rle4: Require(info.bitCount == 4, kBitCount); break;
        case DibCompression::BitFields: Require(info.bitCount == 16 || info.bitCount == 32, kBitCount); break;
        // The depth of JPEG and PNG data is not checked here.
        case DibCompression::Jpeg:
        case DibCompression::Png: break;
    }
}

// Defaults first, so a bitfields header's own masks overwrite them. Other depths keep zero masks,
// which pass the contiguity check.
void SetDefaultMasks(DibInfo& info) {
    if (info.bitCount == 16) info.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (info.bitCount == 32) info.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
}

}  // namespace

DibInfo ReadDibHeader(ByteReader& reader) {
    // Fields and masks are found by seeking to start plus an offset, so the position on entry must
    // be the header's first byte.
    const std::size_t start = reader.position();
    DibInfo info;
    info.headerSize = reader.u32();
    std::int64_t width = 0, height = 0;
    // The core header's dimensions are unsigned 16-bit, so it can never give a negative, top-down
    // height.
    if (info.headerSize == kCoreHeader) {
        width = reader.u16();
        height = reader.u16();
        reader.u16();  // planes
        info.bitCount = reader.u16();
        info.paletteEntrySize = 3;
        Require(info.bitCount <= 8 || info.bitCount == 24, kBitCount);
    } else {
        const bool os2 = IsOs2Header(info.headerSize);
        Require(os2 || IsWindowsInfoHeader(info.headerSize), "unknown header size");
        // This does not wrap, since both header kinds are at least 16 bytes. Width, height, planes
        // and bit count take exactly those 16 bytes.
        Require(reader.has(info.headerSize - 4), "header past the end of the file");
        width = reader.i32();
        height = reader.i32();
        reader.u16();  // planes
        info.bitCount = reader.u16();
        // An OS/2 header may stop after any field; the absent ones read as zero.
        auto field = [&](std::uint32_t offset) -> std::uint32_t {
            // For example, a 16-byte OS/2 header has no field at 16, so the code reads as 0, which
            // is Rgb.
            if (offset + 4 > info.headerSize) return 0;
            reader.seek(start + offset);
            return reader.u32();
        };
        const std::uint32_t code = field(16);
        info.compression = CompressionFromCode(code, os2);
        info.imageSize = field(20);
        info.colorsUsed = field(32);
        SetDefaultMasks(info);
        if (info.compression == DibCompression::BitFields) {
            // The masks follow a bare info header; later headers hold them inside.
            const bool masksInside = info.headerSize >= kV2Header;
            // A bare 40-byte header puts the masks at start + 40 as well. A v2 header holds them
            // there without alpha, since 52 is below 56.
            const std::size_t maskAt = masksInside ? start + 40 : start + info.headerSize;
            const bool withAlpha = masksInside ? info.headerSize >= kV3Header : code == 6;
            reader.seek(maskAt);
            info.masks.red = reader.u32();
            info.masks.green = reader.u32();
            info.masks.blue = reader.u32();
            info.masks.alpha = withAlpha ? reader.u32() : 0;
        }
        reader.seek(start + info.headerSize);
        // The final seek lands on the masks after a bare info header, so these 12 bytes, or 16
        // with alpha, are skipped to reach the colour table.
        if (info.compression == DibCompression::BitFields && info.headerSize == kInfoHeader)
            reader.skip(code == 6 ? 16 : 12);
    }

    Require(IsContiguous(info.masks.red) && IsContiguous(info.masks.green) && IsContiguous(info.masks.blue) &&
                IsContiguous(info.masks.alpha),
            "colour mask with gaps");
    CheckBitCount(info);
    // The height is held in 64 bits, so negating the most negative 32-bit value cannot overflow.
    info.topDown = height < 0;
    if (height < 0) height = -height;
    // Compressed rows have no top-down form.
    Require(!info.topDown || info.compression == DibCompression::Rgb || info.compression == DibCompression::BitFields,
            "top-down compressed rows");
    Require(width > 0, "zero or negative width");
    Require(height > 0, "zero height");
    // The cap is checked in 64 bits, before either dimension is narrowed to int.
    Require(WithinPixelCap(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)),
            "more pixels than the cap");
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    return info;
}

std::uint64_t DeclaredPaletteEntries(const DibInfo& info) {
    // full is 0 for direct colour. For example, 8 bits with colorsUsed 0 gives 256, and with
    // colorsUsed 16 gives 16.
    const std::uint64_t full = info.bitCount <= 8 ? std::uint64_t{1} << info.bitCount : 0;
    if (info.headerSize == kCoreHeader) return full;
    return info.colorsUsed != 0 ? info.colorsUsed : full;
}

std::vector<platform::Rgba> ReadPalette(ByteReader& reader, const DibInfo& info, std::uint64_t available) {
    if (info.bitCount > 8) return {};
    const std::size_t full = std::size_t{1} << info.bitCount;
    std::vector<platform::Rgba> palette(full, platform::Rgba{0, 0, 0, 255});
    // For example, a 4-bit picture declaring 20 colours reads min(20, 16, available) entries.
    // Entries past 16 stay unread, so the reader is not moved over them.
    const std::uint64_t count = std::min<std::uint64_t>({DeclaredPaletteEntries(info), full, available});
    for (std::uint64_t i = 0; i < count; ++i) {
        auto entry = reader.take(static_cast<std::size_t>(info.paletteEntrySize));
        // File entries are stored blue, green, red, plus a fourth byte when entries are 4 bytes;
        // that byte is ignored and alpha is set to 255.
        palette[i] = {entry[2], entry[1], entry[0], 255};
    }
    return palette;
}

}  // namespace tovrin::picture
