// Icon files: choice of image, depths, masks and alpha, PNG images, rejections.
#include <gtest/gtest.h>

#include "config/Errors.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/ReadIcon.h"
#include "platform/headless/RasterCanvas.h"
#include "support/PictureBytes.h"

namespace tovrin {
namespace {

using picture::IconGraphic;
using platform::Raster;
using platform::Rgba;
using test::BuildIcon;
using test::BuildIconBitmap;
using test::Bytes;
using test::PixelRows;

// Colours are given as r, g, b, a.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kGrey{128, 128, 128, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Reads the whole file, insists the result is an IconGraphic, and returns the image it chose; a
// runtime_error here fails the calling test.
Raster Decode(const Bytes& bytes) {
    auto graphic = picture::ReadIcon(bytes);
    auto* icon = dynamic_cast<const IconGraphic*>(graphic.get());
    if (!icon) throw std::runtime_error("not an icon");
    return icon->pixels();
}

// A square bitmap image of one palette colour, opaque.
Bytes Solid(int side, std::uint16_t bitCount, Rgba colour) {
    const std::size_t n = static_cast<std::size_t>(side);
    if (bitCount > 8) {
        // A 24- or 32-bit pixel packs blue in the low byte and red in bits 16 to 23. At 16 bits
        // the value is 0, so the colour is not used, and a 32-bit image gets all-zero alpha, so
        // its mask decides.
        const std::uint32_t value = bitCount == 16 ? 0 : (colour.b | colour.g << 8 | colour.r << 16);
        return BuildIconBitmap(side, side, bitCount, {}, PixelRows(n, std::vector<std::uint32_t>(n, value)),
                               PixelRows(n, std::vector<std::uint32_t>(n, 0)));
    }
    // The palette has 2^bitCount grey entries (2 at 1 bit, 16 at 4), and only entry 1 takes the
    // colour; every pixel uses index 1.
    std::vector<Rgba> palette(std::size_t{1} << bitCount, kGrey);
    palette[1] = colour;
    // A mask of all zeros keeps every pixel opaque.
    return BuildIconBitmap(side, side, bitCount, palette, PixelRows(n, std::vector<std::uint32_t>(n, 1)),
                           PixelRows(n, std::vector<std::uint32_t>(n, 0)));
}

// The two 32 x 32 images beat 31 and 48; between them the 8-bit blue one beats the 4-bit green
// one, so the result is blue.
TEST(IconReader, ChoosesTheImageNearest32WithTheMostColours) {
    const Raster chosen = Decode(BuildIcon(
        {Solid(16, 8, kRed), Solid(32, 4, kGreen), Solid(32, 8, kBlue), Solid(48, 32, kRed), Solid(31, 1, kGreen)}));
    EXPECT_EQ(chosen.width, 32);
    EXPECT_EQ(chosen.at(5, 5), kBlue);
    // With no 32 x 32, the nearer size wins over depth.
    EXPECT_EQ(Decode(BuildIcon({Solid(16, 32, kRed), Solid(24, 4, kGreen)})).width, 24);
}

TEST(IconReader, MaskBitsAreSeeThroughAtEveryDepth) {
    for (std::uint16_t bitCount : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bitCount);
        std::vector<Rgba> palette;
        std::uint32_t colour = 0x00FF00;  // green as a 24/32-bit value
        // The comma operator sets both, so palette depths use index 1, which is green.
        if (bitCount <= 8) palette = {kGrey, kGreen}, colour = 1;
        // The test expects this 16-bit value to be read as full green.
        if (bitCount == 16) colour = 0x03E0;
        // Bottom row first: left see-through, right green; top row the other way round.
        const Bytes image =
            BuildIconBitmap(2, 2, bitCount, palette, {{colour, colour}, {colour, colour}}, {{1, 0}, {0, 1}});
        const Raster r = Decode(BuildIcon({image}));
        // Read top-left first, the top row has mask {0, 1}, giving green then clear; the bottom
        // row {1, 0} gives clear then green. Pixels that are see-through keep their colour at
        // alpha 0.
        EXPECT_EQ(r.pixels, (std::vector<Rgba>{kGreen, {0, 255, 0, 0}, {0, 255, 0, 0}, kGreen}));
    }
}

TEST(IconReader, ThirtyTwoBitAlphaWinsOverTheMaskUnlessAllZero) {
    // 0x80FF0000 is red at alpha 128 despite mask 1, and 0x000000FF is blue at alpha 0 despite
    // mask 0: once any alpha is non-zero, the mask is ignored.
    const Bytes withAlpha = BuildIconBitmap(2, 1, 32, {}, {{0x80FF0000, 0x000000FF}}, {{1, 0}});
    EXPECT_EQ(Decode(BuildIcon({withAlpha})).pixels, (std::vector<Rgba>{{255, 0, 0, 128}, {0, 0, 255, 0}}));
    // With every alpha zero, the mask decides: the red pixel under mask 1 is cleared, and the blue
    // one is opaque.
    const Bytes noAlpha = BuildIconBitmap(2, 1, 32, {}, {{0x00FF0000, 0x000000FF}}, {{1, 0}});
    EXPECT_EQ(Decode(BuildIcon({noAlpha})).pixels, (std::vector<Rgba>{{255, 0, 0, 0}, kBlue}));
}

TEST(IconReader, ReadsPngImagesWithTheirAlpha) {
    Raster source(32, 32, kRed);
    source.at(0, 0) = {10, 20, 30, 40};
    source.at(1, 0) = kClear;
    // The 32 x 32 PNG is chosen over the 16 x 16 bitmap, and its pixels, including the partial
    // alpha of 40, come back exactly.
    EXPECT_EQ(Decode(BuildIcon({Solid(16, 4, kGreen), test::EncodePng(source)}, 0)).pixels, source.pixels);
}

TEST(IconReader, DrawsThroughItsMaskInEitherMode) {
    // Both pixels are red, but the mask makes the right one see-through.
    const Bytes image = BuildIconBitmap(2, 1, 4, {kGrey, kRed}, {{1, 1}}, {{0, 1}});
    auto graphic = picture::ReadIcon(BuildIcon({image}));
    for (auto mode : {Transparency::Opaque, Transparency::SeeThrough}) {
        Raster target(2, 1, kBlue);
        platform::headless::RasterCanvas canvas(target);
        graphic->draw(canvas, 0, 0, mode);
        // Even in Opaque mode the masked pixel leaves the blue target untouched.
        EXPECT_EQ(target.pixels, (std::vector<Rgba>{kRed, kBlue}));
    }
}

TEST(IconReader, SkipsEntriesOutsideTheFile) {
    Bytes icon = BuildIcon({Solid(32, 8, kRed), Solid(16, 8, kGreen)});
    icon[6 + 12] = 0xF0;  // the first entry's offset now lies far past the end
    // The broken entry is skipped instead of failing the file, so the 16 x 16 green image is used
    // even though 32 would be preferred.
    EXPECT_EQ(Decode(icon).at(0, 0), kGreen);
}

TEST(IconReader, RejectsBrokenFilesNamingTheReason) {
    // Takes a copy, so each case changes only its own bytes.
    auto poke = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    const Bytes good = BuildIcon({Solid(2, 4, kRed)});
    Bytes noMask = good;
    // A 2 x 2 mask is two rows padded to 4 bytes, so dropping 8 bytes removes exactly the mask.
    // Lowering the directory length to match leaves only the mask check to fail.
    noMask.resize(noMask.size() - 8);
    noMask[6 + 8] = static_cast<std::uint8_t>(noMask[6 + 8] - 8);  // the entry's length follows
    Bytes rle = BuildIconBitmap(2, 2, 8, std::vector<Rgba>(256), {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}});
    // Byte 16 of the 40-byte info header is the low byte of its compression field.
    rle[16] = 1;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Byte 2 is the file type, and byte 4 is the image count: 9 entries of 16 bytes run past a
    // one-image file. Byte 6 + 15 is the high byte of the entry's offset, and byte 22 starts the
    // image's info header.
    const Case invalid[] = {
        {"cursor type", poke(good, 2, 2), "not an icon (cursor or other type)"},
        {"no images", poke(good, 4, 0), "no images"},
        {"directory past the end", poke(good, 4, 9), "directory past the end of the file"},
        {"only image outside the file", poke(good, 6 + 15, 0x10), "no usable image"},
        {"image that is no bitmap", poke(good, 22, 99), "no usable image"},
        {"mask missing", noMask, "mask past the end of the image"},
        {"compressed image", BuildIcon({rle}), "compressed icon image"},
        {"broken PNG", BuildIcon({Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}}), "no usable image"},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        try {
            picture::ReadIcon(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            // The message is fixed, so only reason() tells the cases apart.
            EXPECT_STREQ(e.what(), "Icon image is not valid");
            EXPECT_STREQ(e.reason(), c.reason);
        }
    }
    // Files of 0 and 5 bytes are shorter than the 6-byte header, so they fail as a stream read
    // error instead of an invalid graphic.
    for (std::size_t length : {0u, 5u}) {
        try {
            picture::ReadIcon(Bytes(good.begin(), good.begin() + static_cast<long>(length)));
            ADD_FAILURE() << "accepted " << length;
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), "Stream read error");
        }
    }
}

}  // namespace
}  // namespace tovrin
