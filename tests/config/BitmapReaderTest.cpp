// Bitmap files: header versions, depths, compressions, row order, palettes, see-through colour, rejections.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "config/Errors.h"
#include "config/picture/BitmapGraphic.h"
#include "config/picture/ReadBitmap.h"
#include "platform/headless/RasterCanvas.h"
#include "support/PictureBytes.h"

namespace tovrin {
namespace {

using picture::BitmapGraphic;
using platform::Raster;
using platform::Rgba;
using test::BitmapDescription;
using test::BuildBitmap;
using test::Bytes;
using test::PackRows;

// Alpha is 255 throughout, matching the opaque pixels the reader returns, including for plain
// 32-bit data.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kGrey{128, 128, 128, 255};

// Throws when the reader gives no picture or one of another kind, since dynamic_cast yields null
// for both. The reference points into the shared graphic, so the caller must keep the pointer
// alive while using it.
const BitmapGraphic& AsBitmap(const std::shared_ptr<const Graphic>& graphic) {
    auto* bitmap = dynamic_cast<const BitmapGraphic*>(graphic.get());
    if (!bitmap) throw std::runtime_error("not a bitmap");
    return *bitmap;
}

// The temporary graphic lives until the end of the full expression, so the returned Raster is
// built from its pixels before the graphic is released.
Raster Decode(const Bytes& bytes) { return AsBitmap(picture::ReadBitmap(bytes)).pixels(); }

// Rows top to bottom, as displayed.
std::vector<std::vector<Rgba>> Rows(const Raster& r) {
    // Row 0 is the top, so expected values read as the picture is seen, whatever the file's row
    // order.
    std::vector<std::vector<Rgba>> rows(r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) rows[y].push_back(r.at(x, y));
    return rows;
}

// Red goes in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so kRed packs as 0xFF0000. This
// is the same layout the 24-bit cases write by hand.
std::uint32_t Bgr24(Rgba c) { return c.b | c.g << 8 | c.r << 16; }

// A 2 x 2 true-colour picture: red green on top, blue white below (stored bottom-up).
BitmapDescription TwoByTwo24(std::uint32_t headerSize) {
    BitmapDescription desc;
    desc.headerSize = headerSize;
    desc.width = 2;
    desc.height = 2;
    // The first row listed is stored first and is the bottom row, so the displayed top row is red
    // then green.
    desc.pixels = PackRows(24, {{Bgr24(kBlue), Bgr24(kWhite)}, {Bgr24(kRed), Bgr24(kGreen)}});
    return desc;
}

TEST(BitmapReader, ReadsEveryHeaderVersion) {
    // 12 is the core header and the sizes run up to the 124-byte v5 header; all must decode the
    // same two rows.
    for (std::uint32_t headerSize : {12u, 16u, 24u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        EXPECT_EQ(Rows(Decode(BuildBitmap(TwoByTwo24(headerSize)))),
                  (std::vector<std::vector<Rgba>>{{kRed, kGreen}, {kBlue, kWhite}}));
    }
}

TEST(BitmapReader, ReadsEveryBitDepth) {
    struct Case {
        std::uint16_t bitCount;
        std::vector<Rgba> palette;
        std::vector<std::uint32_t> values;  // one row of three pixels
        std::vector<Rgba> expected;
    };
    // Unused entries are grey and the chosen indices sit away from 0 and 1, so reading the wrong
    // entry shows up.
    const std::vector<Rgba> palette4 = {kBlack, kRed, kGreen, kBlue};
    std::vector<Rgba> palette16(16, kGrey), palette256(256, kGrey);
    palette16[15] = kRed, palette16[9] = kBlue;
    palette256[200] = kGreen, palette256[7] = kRed;
    // 16-bit values without masks are 5-5-5 with blue lowest. Blue 16 of 31 widens to binary
    // 10000100, which is 132, by repeating its five bits.
    const Case cases[] = {
        {1, {kBlack, kRed}, {1, 0, 1}, {kRed, kBlack, kRed}},
        {2, palette4, {3, 1, 2}, {kBlue, kRed, kGreen}},
        {4, palette16, {15, 9, 0}, {kRed, kBlue, kGrey}},
        {8, palette256, {200, 7, 1}, {kGreen, kRed, kGrey}},
        // 5-5-5: 0x7C00 red, 0x03E0 green, 0x0010 is blue at 16/31
        {16, {}, {0x7C00, 0x03E0, 0x0010}, {kRed, kGreen, {0, 0, 132, 255}}},
        {24, {}, {0x0000FF, 0xFF0000, 0x808080}, {kBlue, kRed, kGrey}},
        // The fourth byte of a plain 32-bit pixel is no alpha: the pixels stay opaque.
        {32, {}, {0x00FF0000, 0x1200FF00, 0xFF0000FF}, {kRed, kGreen, kBlue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitCount);
        BitmapDescription desc;
        desc.width = 3;
        desc.bitCount = c.bitCount;
        desc.palette = c.palette;
        // A single row of three values, packed at this depth.
        desc.pixels = PackRows(c.bitCount, {c.values});
        EXPECT_EQ(Rows(Decode(BuildBitmap(desc)))[0], c.expected);
    }
}

// Rows are decoded in blocks of several pixels with a tail; widths 1 to 17 put every
// pixel position in a block and in a tail, for every depth and mask shape.
TEST(BitmapReader, EveryPixelOfEveryWidthLandsInItsPlace) {
    struct Case {
        const char* name;
        std::uint16_t bitCount;
        std::vector<std::uint32_t> masks;  // bitfields when not empty
        std::uint32_t valueMask;
    };
    const Case cases[] = {
        {"1-bit", 1, {}, 0x1},
        {"2-bit", 2, {}, 0x3},
        {"4-bit", 4, {}, 0xF},
        {"8-bit", 8, {}, 0xFF},
        {"16-bit 5-5-5", 16, {}, 0x7FFF},
        {"16-bit 5-6-5", 16, {0xF800, 0x07E0, 0x001F}, 0xFFFF},
        {"16-bit 4-4-4", 16, {0x0F00, 0x00F0, 0x000F}, 0x0FFF},
        {"24-bit", 24, {}, 0xFFFFFF},
        {"32-bit", 32, {}, 0xFFFFFFFF},
        {"32-bit 10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x3FFFFFFF},
    };
    // A channel's top bits, widened to 8 by repeating them.
    auto channel = [](std::uint32_t value, std::uint32_t mask) -> std::uint8_t {
        // Widens a channel: its bits are repeated until at least 8 are filled, then the top 8 are
        // kept. For example, 5 bits of value 16 give 16 << 5 | 16 = 528, and 528 >> 2 = 132. A
        // channel of 8 or more bits keeps its top 8, so a 10-bit channel loses its lowest 2.
        const int bits = std::popcount(mask);
        std::uint32_t v = (value & mask) >> std::countr_zero(mask), wide = 0;
        int filled = 0;
        for (; filled < 8; filled += bits) wide = wide << bits | v;
        return static_cast<std::uint8_t>(bits >= 8 ? v >> (bits - 8) : wide >> (filled - 8));
    };
    std::uint32_t seed = 12345;
    // A fixed seed makes the random pixels the same on every run. The shifts bring high bits of
    // the linear step down into the low bits that the small masks keep.
    auto next = [&] { return seed = seed * 1103515245 + 12345, seed >> 1 ^ seed << 17; };
    for (const auto& c : cases) {
        std::vector<Rgba> palette;
        // Indexed depths get a full table in which blue alone, 255 - i, differs for every index,
        // so each index has its own colour; i * 7 and i * 13 wrap in the cast.
        if (c.bitCount <= 8)
            for (int i = 0; i < (1 << c.bitCount); ++i)
                palette.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                                   static_cast<std::uint8_t>(255 - i), 255});
        for (int width = 1; width <= 17; ++width) {
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width));
            test::PixelRows rows(2, std::vector<std::uint32_t>(width));
            std::vector<std::vector<Rgba>> expected(2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    // Masked to the depth's range, so a 5-5-5 pixel never sets its unused top bit
                    // and an index never runs past the table.
                    const std::uint32_t v = next() & c.valueMask;
                    rows[y][x] = v;
                    Rgba e = c.bitCount <= 8 ? palette[v] : Rgba(0, 0, 0, 255);
                    if (c.bitCount > 8) {
                        std::vector<std::uint32_t> m = c.masks;
                        // Without bitfields, 16-bit pixels are 5-5-5, and 24- and 32-bit pixels
                        // are 8-8-8 with red highest; the top byte of a 32-bit pixel plays no
                        // part.
                        if (m.empty() && c.bitCount == 16) m = {0x7C00, 0x03E0, 0x001F};
                        if (m.empty()) m = {0xFF0000, 0xFF00, 0xFF};
                        e = Rgba(channel(v, m[0]), channel(v, m[1]), channel(v, m[2]), 255);
                    }
                    // The first row packed is stored first and so is displayed at the bottom.
                    expected[1 - y].push_back(e);  // stored bottom-up
                }
            BitmapDescription desc;
            desc.width = width;
            desc.height = 2;
            desc.bitCount = c.bitCount;
            desc.palette = palette;
            desc.masks = c.masks;
            // 3 means bitfields, read from the masks given; 0 means uncompressed with the default
            // layout.
            desc.compression = c.masks.empty() ? 0 : 3;
            desc.pixels = PackRows(c.bitCount, rows);
            EXPECT_EQ(Rows(Decode(BuildBitmap(desc))), expected);
        }
    }
}

TEST(BitmapReader, ReadsBitfieldsWhereverTheMasksStand) {
    struct Case {
        const char* name;
        std::uint32_t headerSize, compression;
        std::uint16_t bitCount;
        std::vector<std::uint32_t> masks;
        std::uint32_t pixel;
        Rgba expected;
    };
    // With a 40-byte header the masks follow it in the file, while the 56- and 124-byte headers
    // hold them inside; compression 6 adds an alpha mask. In the v5 case, 0x0088 has red 0 and
    // green and blue at 8 of 15, and each widens to 0x88, which is 136.
    const Case cases[] = {
        {"5-6-5 after an info header", 40, 3, 16, {0xF800, 0x07E0, 0x001F}, 0x07E0, kGreen},
        {"5-6-5 red", 40, 3, 16, {0xF800, 0x07E0, 0x001F}, 0xF800, kRed},
        {"RGBA order, alpha bitfields", 40, 6, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0x00FF0000, kBlue},
        {"inside a v3 header", 56, 3, 32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 0xFF000000, kRed},
        {"inside a v5 header", 124, 3, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0x0088, {0, 136, 136, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapDescription desc;
        desc.headerSize = c.headerSize;
        desc.compression = c.compression;
        desc.bitCount = c.bitCount;
        desc.masks = c.masks;
        desc.pixels = PackRows(c.bitCount, {{c.pixel}});
        EXPECT_EQ(Decode(BuildBitmap(desc)).at(0, 0), c.expected);
    }
}

TEST(BitmapReader, TopDownRowsComeInFileOrder) {
    BitmapDescription desc = TwoByTwo24(40);
    // A negative height means rows are stored top first, so the file's first row, blue and white,
    // is now on top.
    desc.height = -2;
    EXPECT_EQ(Rows(Decode(BuildBitmap(desc))), (std::vector<std::vector<Rgba>>{{kBlue, kWhite}, {kRed, kGreen}}));
}

TEST(BitmapReader, ShortPaletteGivesBlackAndLongPaletteIsSkipped) {
    // 8 bits per pixel with only two colours: index 5 has no entry.
    BitmapDescription shortTable;
    shortTable.width = 3;
    shortTable.bitCount = 8;
    shortTable.palette = {kRed, kGreen};
    shortTable.pixels = PackRows(8, {{1, 5, 0}});
    // Index 5 has no entry and comes out black instead of failing.
    EXPECT_EQ(Rows(Decode(BuildBitmap(shortTable)))[0], (std::vector<Rgba>{kGreen, kBlack, kRed}));

    // 1 bit per pixel with four colours listed: the pixels start after all four.
    BitmapDescription longTable;
    longTable.width = 2;
    longTable.bitCount = 1;
    longTable.palette = {kBlue, kRed, kGreen, kGreen};
    // The pixels start after all four entries, so index 1 reads as red only if the two unused
    // entries are skipped.
    longTable.pixels = PackRows(1, {{1, 0}});
    EXPECT_EQ(Rows(Decode(BuildBitmap(longTable)))[0], (std::vector<Rgba>{kRed, kBlue}));

    // A core header declares no count: the table ends where the pixels begin.
    BitmapDescription core;
    core.headerSize = 12;
    core.width = 2;
    core.bitCount = 8;
    core.palette = {kRed, kBlue};
    core.pixels = PackRows(8, {{1, 200}});
    // Index 200 lies past the two entries and comes out black.
    EXPECT_EQ(Rows(Decode(BuildBitmap(core)))[0], (std::vector<Rgba>{kBlue, kBlack}));
}

// Compression 1 is RLE8 and 2 is RLE4; palette indices 0 to 3 are black, red, green and blue.
BitmapDescription RunLength(std::uint16_t bitCount, int width, int height, Bytes data) {
    BitmapDescription desc;
    desc.width = width;
    desc.height = height;
    desc.bitCount = bitCount;
    desc.compression = bitCount == 8 ? 1 : 2;
    desc.palette = {kBlack, kRed, kGreen, kBlue};
    desc.pixels = std::move(data);
    return desc;
}

TEST(BitmapReader, DecodesRle8RunsLiteralsDeltasAndEnds) {
    const Rgba K = kBlack, R = kRed, G = kGreen, B = kBlue;
    // Bottom row: run of 2 red, literal (3 pixels: green blue red, padded), early end of line.
    // Next row: delta 1 right, run of 1 blue, end of line. Top row left untouched: end of bitmap.
    const Bytes data = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 0, 0, 1};
    // Rows are listed top down, so the bottom row, decoded first, comes last.
    EXPECT_EQ(Rows(Decode(BuildBitmap(RunLength(8, 6, 3, data)))),
              (std::vector<std::vector<Rgba>>{{K, K, K, K, K, K}, {K, B, K, K, K, K}, {R, R, G, B, R, K}}));
}

TEST(BitmapReader, DecodesRle4AlternatingRunsAndOddLiterals) {
    const Rgba K = kBlack, R = kRed, G = kGreen, B = kBlue;
    // Run of 3 alternating red/green, literal of 3 (blue red green, padded to a word),
    // end of line; delta up one row and 2 right, run of 1 blue; end of bitmap.
    const Bytes data = {3, 0x12, 0, 3, 0x31, 0x20, 0, 0, 0, 2, 2, 1, 1, 0x30, 0, 1};
    EXPECT_EQ(Rows(Decode(BuildBitmap(RunLength(4, 7, 3, data)))),
              (std::vector<std::vector<Rgba>>{{K, K, B, K, K, K, K}, {K, K, K, K, K, K, K}, {R, G, R, B, R, G, K}}));
}

TEST(BitmapReader, RunsStayInsideTheRaster) {
    // A run longer than the row, a delta past the right edge, a literal past the top.
    const Bytes data = {255, 1, 0, 2, 200, 0, 5, 2, 0, 2, 0, 5, 3, 3, 3, 3, 3, 0};
    const Raster raster = Decode(BuildBitmap(RunLength(8, 4, 2, data)));
    // The 255-long red run fills the bottom row, and nothing spills into the top row, which stays
    // black.
    EXPECT_EQ(Rows(raster),
              (std::vector<std::vector<Rgba>>{{kBlack, kBlack, kBlack, kBlack}, {kRed, kRed, kRed, kRed}}));
}

TEST(BitmapReader, ReadsPngInsideABitmap) {
    Raster source(2, 1);
    source.pixels = {kRed, kBlue};
    BitmapDescription desc;
    desc.width = 2;
    // Compression 5 carries a whole PNG as the pixel data, with no bit count of its own.
    desc.bitCount = 0;
    desc.compression = 5;
    desc.pixels = test::EncodePng(source);
    EXPECT_EQ(Rows(Decode(BuildBitmap(desc)))[0], (std::vector<Rgba>{kRed, kBlue}));
}

// No bytes give no picture rather than an error, unlike the one- and thirteen-byte files further
// down.
TEST(BitmapReader, ZeroLengthFileIsNoPicture) { EXPECT_EQ(picture::ReadBitmap({}), nullptr); }

TEST(BitmapReader, SeeThroughColourIsTheBottomLeftPixelAsDisplayed) {
    // Stored bottom-up, the first pixel in the file, blue, is the bottom-left one. Stored
    // top-down, the bottom-left pixel is red, the first pixel of the last row.
    EXPECT_EQ(AsBitmap(picture::ReadBitmap(BuildBitmap(TwoByTwo24(40)))).seeThroughColor(), kBlue);
    BitmapDescription topDown = TwoByTwo24(40);
    topDown.height = -2;
    EXPECT_EQ(AsBitmap(picture::ReadBitmap(BuildBitmap(topDown))).seeThroughColor(), kRed);
}

TEST(BitmapReader, TwoColourBitmapIsSeeThroughWhereWhite) {
    BitmapDescription desc;
    desc.width = 2;
    desc.bitCount = 1;
    desc.palette = {kBlack, kWhite};
    desc.pixels = PackRows(1, {{0, 1}});
    // The pixel at the bottom-left is index 0, black, yet white is the see-through colour of this
    // two-colour picture.
    EXPECT_EQ(AsBitmap(picture::ReadBitmap(BuildBitmap(desc))).seeThroughColor(), kWhite);
}

TEST(BitmapReader, SeeThroughDrawingLeavesOutEveryPixelOfThatColour) {
    BitmapDescription desc;
    desc.width = 3;
    desc.height = 2;
    desc.pixels = PackRows(24, {{Bgr24(kBlue), Bgr24(kRed), Bgr24(kBlue)}, {Bgr24(kGreen), Bgr24(kBlue), Bgr24(kRed)}});
    auto graphic = picture::ReadBitmap(BuildBitmap(desc));
    for (auto mode : {Transparency::SeeThrough, Transparency::Opaque}) {
        Raster target(4, 3, kGrey);
        platform::headless::RasterCanvas canvas(target);
        // Drawn at (1, 1) on a 4 x 3 grey target, so the top row and left column stay grey.
        graphic->draw(canvas, 1, 1, mode);
        // The see-through colour is the bottom-left pixel, blue. In SeeThrough mode every blue
        // pixel is left out and the grey shows through; in Opaque mode the blue is drawn.
        const Rgba keyed = mode == Transparency::SeeThrough ? kGrey : kBlue;
        EXPECT_EQ(Rows(target),
                  (std::vector<std::vector<Rgba>>{
                      {kGrey, kGrey, kGrey, kGrey}, {kGrey, kGreen, keyed, kRed}, {kGrey, keyed, kRed, keyed}}));
    }
}

TEST(BitmapReader, RejectsBrokenFilesNamingTheReason) {
    auto valid = [] { return BuildBitmap(TwoByTwo24(40)); };
    auto validWith = [](auto change) {
        BitmapDescription desc = TwoByTwo24(40);
        change(desc);
        return BuildBitmap(desc);
    };
    // Writes v little-endian at byte at of a copy. Offset 14 holds the header size, right after
    // the 14-byte file header, and offset 10 holds the pixel data offset.
    auto poke32 = [](Bytes b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* reason;
        Bytes bytes;
    };
    // Each case breaks one field of a valid 2 x 2 picture. 4096 x 4096 stays under the pixel cap
    // and is caught as short data, while 100000 x 100000 exceeds it. A height of INT32_MIN has no
    // positive counterpart and is refused with the same reason.
    const Case invalid[] = {
        {"no BM signature",
         [&] {
             Bytes b = valid();
             b[0] = 'M';
             return b;
         }()},
        {"unknown header size", poke32(valid(), 14, 200)},
        {"header past the end of the file",
         [&] {
             Bytes b = valid();
             // 30 bytes hold the file header but end inside the 40-byte info header.
             b.resize(30);
             return b;
         }()},
        {"zero or negative width", validWith([](BitmapDescription& s) { s.width = 0; })},
        {"zero height", validWith([](BitmapDescription& s) { s.height = 0; })},
        {"bit count not allowed for the compression", validWith([](BitmapDescription& s) { s.bitCount = 3; })},
        {"bit count not allowed for the compression",
         validWith([](BitmapDescription& s) { s.compression = 1, s.bitCount = 4; })},
        {"top-down compressed rows",
         validWith([](BitmapDescription& s) { s.compression = 1, s.bitCount = 8, s.height = -2; })},
        {"unknown compression", validWith([](BitmapDescription& s) { s.compression = 11; })},
        {"JPEG inside a bitmap", validWith([](BitmapDescription& s) { s.compression = 4; })},
        {"no PNG signature", validWith([](BitmapDescription& s) { s.compression = 5; })},
        {"bit count not allowed for the compression", validWith([](BitmapDescription& s) {
             // Bitfields on the default 24-bit depth, which does not allow them.
             s.compression = 3, s.masks = {0xFF, 0xFF00, 0xFF0000};
         })},
        {"colour mask with gaps", validWith([](BitmapDescription& s) {
             // 16 bytes are exactly the 2 x 2 pixels at 32 bits, so the data size checks out and
             // the gapped mask 0xF0F is what fails.
             s.compression = 3, s.bitCount = 32, s.masks = {0xF0F, 0xF0, 0xF000}, s.pixels.resize(16);
         })},
        {"pixel data past the end of the file",
         [&] {
             Bytes b = valid();
             // One byte short of the last row.
             b.pop_back();
             return b;
         }()},
        {"pixel offset past the end of the file", poke32(valid(), 10, 1000)},
        {"pixel offset inside the header", poke32(valid(), 10, 20)},
        {"more pixels than the cap", validWith([](BitmapDescription& s) { s.width = 100000, s.height = 100000; })},
        {"pixel data past the end of the file",
         validWith([](BitmapDescription& s) { s.width = 4096, s.height = 4096; })},
        {"more pixels than the cap", validWith([](BitmapDescription& s) { s.height = INT32_MIN; })},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.reason);
        try {
            picture::ReadBitmap(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            // what() is the same for every case, and reason() tells them apart.
            EXPECT_STREQ(e.what(), "Bitmap image is not valid");
            EXPECT_STREQ(e.reason(), c.reason);
        }
    }
    // These lengths are shorter than the 14-byte file header, so they fail as a read error rather
    // than an invalid graphic.
    for (std::size_t length : {1u, 13u}) {
        try {
            Bytes b = valid();
            b.resize(length);
            picture::ReadBitmap(b);
            ADD_FAILURE() << "accepted " << length;
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), "Stream read error");
        }
    }
}

}  // namespace
}  // namespace tovrin
