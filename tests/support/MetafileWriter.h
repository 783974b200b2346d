// Builds small enhanced and placeable Windows metafiles in tests, record by record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "config/metafile/MetafileConstants.h"
#include "support/PictureBytes.h"

namespace tovrin::test {

// The record numbers and values the tests write, as the players read them.
namespace emr = metafile::emr;
namespace meta = metafile::meta;
namespace stock = metafile::stock;
namespace rop = metafile::rop;

// An enhanced metafile. By default its frame is 25.4 mm square on a 96-dpi
// reference device, so it is 96 x 96 pixels and one logical unit is one pixel.
class EmfWriter {
public:
    explicit EmfWriter(std::int32_t frameRight = 2540, std::int32_t frameBottom = 2540);

    // A record of the given type whose parameters are 32-bit values.
    EmfWriter& add(std::uint32_t type, std::initializer_list<std::int64_t> values);
    EmfWriter& add(std::uint32_t type, std::span<const std::int64_t> values);
    // A record with raw parameter bytes (padded to four bytes).
    EmfWriter& raw(std::uint32_t type, const Bytes& params);
    // The finished file: header, records and the end record.
    Bytes bytes() const;

    std::int32_t frameLeft = 0, frameTop = 0, frameRight, frameBottom;
    std::int32_t deviceWidth = 960, deviceHeight = 960, deviceWidthMm = 254, deviceHeightMm = 254;

private:
    Bytes records_;
    std::uint32_t count_ = 0;
};

// A placeable Windows metafile; by default its box is 96 units square at 96 units
// per inch, so one unit is one pixel.
class WmfWriter {
public:
    explicit WmfWriter(std::int16_t right = 96, std::int16_t bottom = 96, std::uint16_t inch = 96);

    // A record whose parameters are 16-bit words, in the order they are stored.
    WmfWriter& add(std::uint16_t function, std::initializer_list<std::int32_t> words);
    WmfWriter& raw(std::uint16_t function, const Bytes& params);
    Bytes bytes() const;

    std::int16_t left = 0, top = 0, right, bottom;
    std::uint16_t inch;
    std::uint16_t objects = 16;

private:
    Bytes records_;
};

// Parameter bytes of a 32-bit packed bitmap (info header, then rows bottom-up).
// pixels are 0xRRGGBB, rows top to bottom.
Bytes DibInfoHeader(int width, int height, int bitsPerPixel, std::uint32_t colorsUsed = 0);
Bytes Dib24(int width, int height, const std::vector<std::uint32_t>& pixelsTopDown);

// UTF-16LE bytes of an ASCII/Latin-1 text.
Bytes Utf16(const std::u16string& text);

}  // namespace tovrin::test
