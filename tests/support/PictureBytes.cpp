// Fixture writer for bitmap, icon and PNG bytes.
#include "support/PictureBytes.h"

#include <png.h>

#include <fstream>
#include <stdexcept>

namespace tovrin::testing {

namespace {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

Bytes PackRows(int bitCount, const PixelRows& rows) {
    Bytes out;
    for (const auto& row : rows) {
        Bytes packed;
        if (bitCount <= 8) {
            int used = 8;
            for (std::uint32_t v : row) {
                if (used == 8) packed.push_back(0), used = 0;
                used += bitCount;
                packed.back() |= static_cast<std::uint8_t>(v << (8 - used));
            }
        } else {
            for (std::uint32_t v : row)
                for (int b = 0; b < bitCount / 8; ++b) packed.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
        while (packed.size() % 4) packed.push_back(0);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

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
        if (out.size() > desc.headerSize) out.resize(desc.headerSize);  // a short OS/2 header
        out.resize(desc.headerSize, 0);
        if (desc.headerSize == 40)
            for (std::uint32_t m : desc.masks) Put32(out, m);
    }
    for (const auto& c : desc.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        if (desc.headerSize != 12) out.push_back(0);
    }
    return out;
}

Bytes BuildBitmap(const BitmapDescription& desc) {
    const Bytes dib = BuildDib(desc);
    const std::uint32_t offset = desc.pixelOffset.value_or(static_cast<std::uint32_t>(14 + dib.size()));
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size() + desc.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    out.resize(std::max<std::size_t>(out.size(), offset), 0);
    out.insert(out.end(), desc.pixels.begin(), desc.pixels.end());
    return out;
}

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

Bytes BuildIcon(const std::vector<Bytes>& images, std::uint16_t type) {
    Bytes out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& image : images) {
        // The directory's size and depth fields are left zero: readers must not trust them.
        for (int i = 0; i < 4; ++i) out.push_back(0);
        Put16(out, 1);
        Put16(out, 0);
        Put32(out, static_cast<std::uint32_t>(image.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

Bytes EncodePng(const platform::Raster& raster) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = PNG_FORMAT_BGRA;  // the byte order of Rgba
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raster.pixels.data(), 0, nullptr))
        throw std::runtime_error("png size");
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raster.pixels.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tovrin::testing
