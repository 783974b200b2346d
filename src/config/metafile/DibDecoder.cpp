// Decodes the device-independent bitmaps that metafiles carry, through the bitmap
// reader's header, colour table and row decoders.
#include "config/metafile/DibDecoder.h"

#include <algorithm>

#include "config/picture/ByteReader.h"
#include "config/picture/DibHeader.h"
#include "config/picture/DibPixels.h"

namespace tovrin::metafile {

namespace {

// The parsed bitmap header, the colour table read with it, and where the rows of a packed bitmap
// begin.
struct Header {
    picture::DibInfo info;
    std::vector<platform::Rgba> palette;
    std::uint64_t bitsAt = 0;  // where a packed bitmap's rows start: after the whole declared colour table
};

// The colour table starts where the header ends. bitsAt is computed from the declared entry count,
// not from the number of palette entries read, and in 64 bits so a large declared count cannot
// wrap. For example, a header ending at 40 with 256 declared entries of 4 bytes each puts the rows
// at 40 + 1024 = 1064.
Header ReadHeader(std::span<const std::uint8_t> bytes) {
    picture::ByteReader reader(bytes);
    Header h;
    h.info = picture::ReadDibHeader(reader);
    std::size_t tableAt = reader.position();
    std::uint64_t declared = picture::DeclaredPaletteEntries(h.info);
    h.palette = picture::ReadPalette(reader, h.info, declared);
    h.bitsAt = tableAt + declared * static_cast<std::uint64_t>(h.info.paletteEntrySize);
    return h;
}

// Only uncompressed, bit-field and 4- or 8-bit run-length rows are decoded. Any other compression
// gives nothing. The rows are decoded top-down, whatever their storage order.
std::optional<DecodedDib> DecodeRows(const Header& h, std::span<const std::uint8_t> bits, DibAlpha alpha,
                                     PlaybackBudget& budget) {
    using picture::DibCompression;
    const DibCompression kind = h.info.compression;
    const bool uncompressed = kind == DibCompression::Rgb || kind == DibCompression::BitFields;
    if (!uncompressed && kind != DibCompression::Rle8 && kind != DibCompression::Rle4)
        return std::nullopt;  // embedded JPEG or PNG rows are for printers
    // The header's size is within the pixel cap: what the rows decode to is known.
    budget.chargePixels(static_cast<std::uint64_t>(h.info.width) * static_cast<std::uint64_t>(h.info.height));
    DecodedDib out;
    out.bottomUp = !h.info.topDown;
    out.pixels = uncompressed ? picture::DecodeUncompressed(h.info, h.palette, bits)
                              : picture::DecodeRunLength(h.info, h.palette, bits);
    for (auto& p : out.pixels.pixels) {
        // Ignore makes every pixel opaque, whatever its fourth byte held.
        if (alpha == DibAlpha::Ignore) {
            p.a = 255;
        } else if (p.a != 255) {
            // Premultiplied: bring the colour back to full strength.
            auto un = [a = p.a](std::uint8_t c) {
                // An alpha of 0 maps to 0, which avoids dividing by zero. c * 255 is computed in
                // int, so it cannot overflow a byte. For example, c = 100 with a = 128 gives 25500
                // / 128 = 199. The min clamps a colour larger than its alpha: c = 200 with a = 100
                // gives 510, which becomes 255.
                return a == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(std::min(255, c * 255 / a));
            };
            p = {un(p.r), un(p.g), un(p.b), p.a};
        }
    }
    return out;
}

}  // namespace

// The header and rows come from separate spans. Any DecodeFailure thrown while reading either one
// becomes an empty result instead of escaping to the caller.
std::optional<DecodedDib> DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                    PlaybackBudget& budget, DibAlpha alpha) {
    try {
        return DecodeRows(ReadHeader(info), bits, alpha, budget);
    } catch (const picture::DecodeFailure&) {
        return std::nullopt;
    }
}

// The rows are the tail of the same block, starting at bitsAt. Alpha is always ignored here.
std::optional<DecodedDib> DecodePackedDib(std::span<const std::uint8_t> packed, PlaybackBudget& budget) {
    try {
        Header h = ReadHeader(packed);
        // This check runs before subspan, because subspan with an offset past the end is
        // undefined. When bitsAt equals the size, the rows span is empty.
        if (h.bitsAt > packed.size()) return std::nullopt;
        return DecodeRows(h, packed.subspan(static_cast<std::size_t>(h.bitsAt)), DibAlpha::Ignore, budget);
    } catch (const picture::DecodeFailure&) {
        return std::nullopt;
    }
}

// Core headers (size 12) keep the height as 16 bits at offset 6. Headers of 40 bytes or more keep
// it as 32 bits at offset 8, and its sign is preserved so a top-down bitmap stays top-down. For
// example, rows = 10 with a stored height of -100 writes -10.
std::vector<std::uint8_t> WithRows(std::span<const std::uint8_t> header, std::uint32_t rows) {
    std::vector<std::uint8_t> copy(header.begin(), header.end());
    // The copy is returned untouched for 0 rows, for more rows than a signed 16-bit height holds,
    // or for a block too short for either height field. Header sizes between 12 and 40 are also
    // left alone.
    if (rows == 0 || rows > 0x7FFF || copy.size() < 12) return copy;
    const picture::ByteReader fields(header);
    std::uint32_t size = fields.u32(0);
    // Writes the value's low bytes in little-endian order. For example, -10 over 4 bytes becomes
    // F6 FF FF FF.
    auto put = [&](std::size_t at, std::size_t bytes, std::int32_t value) {
        for (std::size_t i = 0; i < bytes; ++i)
            copy[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    };
    if (size == 12) {
        put(6, 2, static_cast<std::int32_t>(rows));
    } else if (size >= 40) {
        std::int32_t height = fields.i32(8);
        put(8, 4, height < 0 ? -static_cast<std::int32_t>(rows) : static_cast<std::int32_t>(rows));
    }
    return copy;
}

namespace {
// Shared by both public monochrome decoders. In packed mode the rows are taken from the info block
// at bitsAt, and the bits argument is replaced. Depths other than 1 give nothing.
std::optional<DecodedDib> DecodeMonochrome(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                           bool packed, PlaybackBudget& budget) {
    try {
        Header h = ReadHeader(info);
        if (h.info.bitCount != 1) return std::nullopt;
        if (packed) {
            if (h.bitsAt > info.size()) return std::nullopt;
            bits = info.subspan(static_cast<std::size_t>(h.bitsAt));
        }
        // This replaces whatever table the header declared: index 0 becomes opaque black and index
        // 1 opaque white.
        h.palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
        return DecodeRows(h, bits, DibAlpha::Ignore, budget);
    } catch (const picture::DecodeFailure&) {
        return std::nullopt;
    }
}
}  // namespace

std::optional<DecodedDib> DecodeMonochromeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                              PlaybackBudget& budget) {
    return DecodeMonochrome(info, bits, false, budget);
}

std::optional<DecodedDib> DecodeMonochromePackedDib(std::span<const std::uint8_t> packed, PlaybackBudget& budget) {
    // The empty rows span is replaced with the packed block's own rows inside DecodeMonochrome.
    return DecodeMonochrome(packed, {}, true, budget);
}

}  // namespace tovrin::metafile
