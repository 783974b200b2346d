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

Bytes BuildDib(const BitmapSpec& spec) {
    Bytes out;
    Put32(out, spec.headerSize);
    if (spec.headerSize == 12) {
        Put16(out, static_cast<std::uint32_t>(spec.width));
        Put16(out, static_cast<std::uint32_t>(spec.height));
        Put16(out, 1);
        Put16(out, spec.bitCount);
    } else {
        Put32(out, static_cast<std::uint32_t>(spec.width));
        Put32(out, static_cast<std::uint32_t>(spec.height));
        Put16(out, 1);
        Put16(out, spec.bitCount);
        Put32(out, spec.compression);
        Put32(out, static_cast<std::uint32_t>(spec.pixels.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, spec.colorsUsed.value_or(static_cast<std::uint32_t>(spec.palette.size())));
        Put32(out, 0);
        // Masks inside v2 and later headers, then zeros up to the header's size.
        if (spec.headerSize >= 52)
            for (std::size_t i = 0; i < spec.masks.size() && out.size() + 4 <= spec.headerSize; ++i)
                Put32(out, spec.masks[i]);
        if (out.size() > spec.headerSize) out.resize(spec.headerSize);  // a short OS/2 header
        out.resize(spec.headerSize, 0);
        if (spec.headerSize == 40)
            for (std::uint32_t m : spec.masks) Put32(out, m);
    }
    for (const auto& c : spec.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        if (spec.headerSize != 12) out.push_back(0);
    }
    return out;
}

Bytes BuildBitmap(const BitmapSpec& spec) {
    const Bytes dib = BuildDib(spec);
    const std::uint32_t offset = spec.pixelOffset.value_or(static_cast<std::uint32_t>(14 + dib.size()));
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size() + spec.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    out.resize(std::max<std::size_t>(out.size(), offset), 0);
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    return out;
}

Bytes BuildIconBitmap(int width, int height, std::uint16_t bitCount, const std::vector<platform::Rgba>& palette,
                      const PixelRows& colourRows, const PixelRows& maskRows) {
    BitmapSpec spec;
    spec.width = width;
    spec.height = height * 2;
    spec.bitCount = bitCount;
    spec.palette = palette;
    Bytes out = BuildDib(spec);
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
    image.format = PNG_FORMAT_RGBA;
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
