// Fixture writer for bitmap, icon and PNG bytes.
#include "support/PictureBytes.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tovrin::test {

// Only the low 16 bits are written, low byte first.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Each row is packed on its own and padded to a multiple of 4 bytes, as bitmap rows are stored.
Bytes PackRows(int bitCount, const PixelRows& rows) {
    Bytes out;
    for (const auto& row : rows) {
        Bytes packed;
        if (bitCount <= 8) {
            // used starts full so the first pixel opens a new byte. At 1 bit the values 1,0,1 give
            // 0x80|0x20 = 0xA0, padded to A0 00 00 00. Values are not masked to bitCount bits.
            int used = 8;
            for (std::uint32_t v : row) {
                if (used == 8) packed.push_back(0), used = 0;
                used += bitCount;
                packed.back() |= static_cast<std::uint8_t>(v << (8 - used));
            }
        } else {
            // Wider pixels are written bitCount/8 bytes low first, so 24-bit 0xRRGGBB is stored as
            // B, G, R.
            for (std::uint32_t v : row)
                for (int b = 0; b < bitCount / 8; ++b) packed.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
        while (packed.size() % 4) packed.push_back(0);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// Each run is a count byte then a value byte. At 8 bits the row {2,2,2,5} gives 03 02 01 05 00 00.
Bytes EncodeRunLength(int bitCount, const PixelRows& rows) {
    Bytes out;
    for (const auto& row : rows) {
        for (std::size_t x = 0; x < row.size();) {
            std::size_t run = 1;
            while (x + run < row.size() && run < 255 && row[x + run] == row[x]) ++run;
            out.push_back(static_cast<std::uint8_t>(run));
            // At 4 bits the index fills both nibbles, so every pixel of the run gets the same
            // index.
            out.push_back(static_cast<std::uint8_t>(bitCount == 4 ? (row[x] << 4) | row[x] : row[x]));
            x += run;
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

// A 12-byte header uses 16-bit width, height, planes and depth; the others use 32-bit sizes. The
// image-size field is the byte count of pixels.
Bytes BuildDib(const BitmapDescription& desc) {
    Bytes out;
    Put32(out, desc.headerSize);
    if (desc.headerSize == 12) {
        Put16(out, static_cast<std::uint32_t>(desc.width));
        Put16(out, static_cast<std::uint32_t>(desc.height));
        Put16(out, 1);
        Put16(out, desc.bitCount);
    } else {
        Put32(out, static_cast<std::uint32_t>(desc.width));
        Put32(out, static_cast<std::uint32_t>(desc.height));
        Put16(out, 1);
        Put16(out, desc.bitCount);
        Put32(out, desc.compression);
        Put32(out, static_cast<std::uint32_t>(desc.pixels.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, desc.colorsUsed.value_or(static_cast<std::uint32_t>(desc.palette.size())));
        Put32(out, 0);
        // Masks inside v2 and later headers, then zeros up to the header's size.
        if (desc.headerSize >= 52)
            for (std::size_t i = 0; i < desc.masks.size() && out.size() + 4 <= desc.headerSize; ++i)
                Put32(out, desc.masks[i]);
        // Headers shorter than 40 bytes keep only their leading fields; a 16-byte one ends after
        // bitCount.
        if (out.size() > desc.headerSize) out.resize(desc.headerSize);  // a short OS/2 header
        // Zeros fill out to the header's size. For 52 the masks fit exactly: 40 + 3*4.
        out.resize(desc.headerSize, 0);
        // Bitfield masks follow a 40-byte header rather than sit inside it.
        if (desc.headerSize == 40)
            for (std::uint32_t m : desc.masks) Put32(out, m);
    }
    // Palette entries are stored blue first: 4 bytes with a zero after most headers, 3 bytes after
    // a 12-byte one.
    for (const auto& c : desc.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        if (desc.headerSize != 12) out.push_back(0);
    }
    return out;
}

// The offset defaults to just after the 14-byte file header and the DIB.
Bytes BuildBitmap(const BitmapDescription& desc) {
    const Bytes dib = BuildDib(desc);
    const std::uint32_t offset = desc.pixelOffset.value_or(static_cast<std::uint32_t>(14 + dib.size()));
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size() + desc.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    // A larger pixelOffset is reached with zeros. A smaller one still leaves the pixels after the
    // DIB, because this never shrinks.
    out.resize(std::max<std::size_t>(out.size(), offset), 0);
    out.insert(out.end(), desc.pixels.begin(), desc.pixels.end());
    return out;
}

// The DIB's height is doubled, and its pixel data holds the colour rows and then the 1-bit mask
// rows, each padded to 4 bytes. A 16-wide mask row is 2 bytes plus 2 of padding.
Bytes BuildIconBitmap(int width, int height, std::uint16_t bitCount, const std::vector<platform::Rgba>& palette,
                      const PixelRows& colourRows, const PixelRows& maskRows) {
    BitmapDescription desc;
    desc.width = width;
    desc.height = height * 2;
    desc.bitCount = bitCount;
    desc.palette = palette;
    Bytes out = BuildDib(desc);
    const Bytes colour = PackRows(bitCount, colourRows), mask = PackRows(1, maskRows);
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// Six header bytes (zero, type, count), then a 16-byte directory entry per image, then the images
// in order.
Bytes BuildIcon(const std::vector<Bytes>& images, std::uint16_t type, const std::vector<IconEntry>& entries) {
    if (!entries.empty() && entries.size() != images.size())
        throw std::invalid_argument("BuildIcon: one directory entry for each image");
    Bytes out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // The first image starts after the directory, for example at 6 + 16*2 = 38 for two images, and
    // each later one follows the previous image's bytes.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Bytes& image = images[i];
        const IconEntry entry = entries.empty() ? IconEntry{} : entries[i];
        // Width, height, colours and a reserved zero, then the planes set to 1.
        out.insert(out.end(), {entry.width, entry.height, entry.colours, 0});
        Put16(out, 1);
        Put16(out, entry.bitCount);
        Put32(out, static_cast<std::uint32_t>(image.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

namespace {

// The bitwise reflected CRC-32. 0u - (crc & 1) is all ones when the low bit is set, so the
// polynomial is applied without a branch. The inversions at both ends let a running crc be passed
// back in.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts only data; the CRC covers the type and data but not the length, which is why
// typeAt is taken before the type is written.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

}  // namespace

// An 8-bit RGBA PNG whose zlib stream holds stored (uncompressed) blocks: every
// decoder must read it, and the test needs no PNG library of its own.
Bytes EncodePng(const platform::Raster& raster) {
    // Each row is a filter byte then 4 bytes per pixel, so a row is 1 + 4*width bytes.
    Bytes rows;
    for (int y = 0; y < raster.height; ++y) {
        rows.push_back(0);  // filter: none
        for (int x = 0; x < raster.width; ++x) {
            const platform::Rgba p = raster.at(x, y);
            rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // The zlib header 0x7801 is 30721 = 31*991, a multiple of 31 as zlib requires.
    Bytes zlib{0x78, 0x01};
    std::size_t at = 0;
    // A do-while loop, so a raster with no pixel data still gets one final, empty stored block.
    do {
        // A stored block holds at most 65535 bytes, so larger data is split.
        const std::size_t length = std::min<std::size_t>(rows.size() - at, 65535);
        zlib.push_back(at + length == rows.size() ? 1 : 0);  // last block?
        // LEN and its ones' complement NLEN, both little-endian.
        zlib.insert(zlib.end(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
        zlib.insert(zlib.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
                    rows.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < rows.size());
    // Adler-32 of the uncompressed bytes, stored big-endian after the last block.
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(zlib, b << 16 | a);

    Bytes header;
    PutBigEndian32(header, static_cast<std::uint32_t>(raster.width));
    PutBigEndian32(header, static_cast<std::uint32_t>(raster.height));
    // The header data is 13 bytes: width, height, then these five bytes.
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Binary mode, so no bytes are changed on the way to the file.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tovrin::test
