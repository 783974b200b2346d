// Test metafile writer: headers with the right sizes, counts and checksum.
#include "support/MetafileWriter.h"

namespace tovrin::test {

// Frame values are in hundredths of a millimetre, so the default 2540 is the 25.4 mm the class
// promises.
EmfWriter::EmfWriter(std::int32_t right, std::int32_t bottom) : frameRight(right), frameBottom(bottom) {}

// Forwards to the span overload; the list lives until that call returns.
EmfWriter& EmfWriter::add(std::uint32_t type, std::initializer_list<std::int64_t> values) {
    return add(type, std::span<const std::int64_t>(values.begin(), values.size()));
}

// Each value is truncated to 32 bits, so -1 is written as 0xFFFFFFFF.
EmfWriter& EmfWriter::add(std::uint32_t type, std::span<const std::int64_t> values) {
    Bytes params;
    for (auto v : values) Put32(params, static_cast<std::uint32_t>(v));
    return raw(type, params);
}

// The record size counts the 8-byte type and size plus padded parameters. For example, 5 parameter
// bytes are padded to 8, giving a size of 16. count_ feeds the header's record count.
EmfWriter& EmfWriter::raw(std::uint32_t type, const Bytes& params) {
    Bytes p = params;
    while (p.size() % 4) p.push_back(0);
    Put32(records_, type);
    Put32(records_, static_cast<std::uint32_t>(8 + p.size()));
    records_.insert(records_.end(), p.begin(), p.end());
    ++count_;
    return *this;
}

Bytes EmfWriter::bytes() const {
    // The fields below add up to exactly 108 bytes. Changing one without updating this would shift
    // every record.
    constexpr std::uint32_t HeaderSize = 108;
    // A 20-byte end record: no palette entries, an offset of 16, and its size repeated as the last
    // word.
    Bytes eof;
    Put32(eof, emr::EndOfFile);
    Put32(eof, 20);
    Put32(eof, 0);
    Put32(eof, 16);
    Put32(eof, 20);
    Bytes b;
    Put32(b, emr::Header);
    Put32(b, HeaderSize);
    // The bounds stay 0..96 whatever the frame is.
    for (std::int32_t v : {0, 0, 96, 96}) Put32(b, static_cast<std::uint32_t>(v));  // bounds
    for (std::int32_t v : {frameLeft, frameTop, frameRight, frameBottom}) Put32(b, static_cast<std::uint32_t>(v));
    Put32(b, emr::Signature);
    Put32(b, 0x10000);
    Put32(b, static_cast<std::uint32_t>(HeaderSize + records_.size() + eof.size()));
    // The header and end record count as records too, so three added records give 5.
    Put32(b, count_ + 2);
    Put16(b, 64);  // handles
    Put16(b, 0);
    Put32(b, 0);  // description
    Put32(b, 0);
    Put32(b, 0);  // palette entries
    // 960 pixels over 254 mm is 96 per inch, which makes the 25.4 mm frame 96 pixels.
    for (std::int32_t v : {deviceWidth, deviceHeight, deviceWidthMm, deviceHeightMm})
        Put32(b, static_cast<std::uint32_t>(v));
    Put32(b, 0);  // pixel format
    Put32(b, 0);
    Put32(b, 0);  // OpenGL
    // In micrometres: 254 mm gives 254000.
    Put32(b, static_cast<std::uint32_t>(deviceWidthMm * 1000));
    Put32(b, static_cast<std::uint32_t>(deviceHeightMm * 1000));
    b.insert(b.end(), records_.begin(), records_.end());
    b.insert(b.end(), eof.begin(), eof.end());
    return b;
}

WmfWriter::WmfWriter(std::int16_t r, std::int16_t b, std::uint16_t i) : right(r), bottom(b), inch(i) {}

// Each word is masked to 16 bits, so callers can pass -1 or 0xFFFF alike.
WmfWriter& WmfWriter::add(std::uint16_t function, std::initializer_list<std::int32_t> words) {
    Bytes params;
    for (auto w : words) Put16(params, static_cast<std::uint32_t>(w) & 0xFFFF);
    return raw(function, params);
}

// The size is in 16-bit words: 3 for the size and function, plus the parameters padded to whole
// words. For example, 4 parameter bytes give 5.
WmfWriter& WmfWriter::raw(std::uint16_t function, const Bytes& params) {
    Bytes p = params;
    if (p.size() % 2) p.push_back(0);
    Put32(records_, static_cast<std::uint32_t>(3 + p.size() / 2));
    Put16(records_, function);
    records_.insert(records_.end(), p.begin(), p.end());
    return *this;
}

Bytes WmfWriter::bytes() const {
    Bytes b;
    Put32(b, meta::PlaceableKey);
    Put16(b, 0);
    for (std::int16_t v : {left, top, right, bottom}) Put16(b, static_cast<std::uint16_t>(v));
    Put16(b, inch);
    Put32(b, 0);
    std::uint16_t sum = 0;
    // The checksum XORs the ten little-endian words written so far, which is all 20 bytes of the
    // placeable header.
    for (std::size_t i = 0; i < 20; i += 2) sum ^= static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
    Put16(b, sum);
    // The file length in words counts the 9-word header, the records and the 3-word end record,
    // but not the placeable header. One 5-word record gives 17.
    std::uint32_t words = static_cast<std::uint32_t>(9 + records_.size() / 2 + 3);
    Put16(b, meta::InMemory);
    Put16(b, 9);
    Put16(b, 0x300);
    Put32(b, words);
    Put16(b, objects);
    Put32(b, 3);
    Put16(b, 0);
    b.insert(b.end(), records_.begin(), records_.end());
    Put32(b, 3);
    Put16(b, meta::EndOfFile);
    return b;
}

Bytes DibInfoHeader(int width, int height, int bitsPerPixel, std::uint32_t colorsUsed) {
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bitsPerPixel));
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    Put32(b, colorsUsed);
    Put32(b, 0);
    return b;
}

// A positive height means bottom-up storage, so the top-down input rows are reversed. pixels must
// hold width*height values.
Bytes Dib24(int width, int height, const std::vector<std::uint32_t>& pixels) {
    PixelRows bottomUp;
    for (int row = height - 1; row >= 0; --row) {
        const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
        bottomUp.emplace_back(start, start + width);
    }
    Bytes b = DibInfoHeader(width, height, 24);
    const Bytes rows = PackRows(24, bottomUp);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Each character becomes one little-endian word, with no terminator added.
Bytes Utf16(const std::u16string& text) {
    Bytes b;
    for (char16_t c : text) Put16(b, c);
    return b;
}

}  // namespace tovrin::test
