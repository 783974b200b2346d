// Our readers against an outside decoder: ImageMagick writes bitmaps and icons of many
// kinds, and our pixels must equal the pixels ImageMagick reads back from the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "config/picture/BitmapGraphic.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using platform::Raster;
using platform::Rgba;
using test::Bytes;

// Reads the whole file in binary. If the file cannot be opened, the stream yields nothing and the
// result is empty.
Bytes ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

class MagickComparison : public testing::Test {
protected:
    void SetUp() override {
        // The check runs through the shell, so on a system without convert every test of this
        // fixture is skipped rather than failed.
        if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert is missing";
        temp_ = std::make_unique<test::TempFolder>("tovrin-magick-");
        folder_ = temp_->path();
        // An odd-sized picture with gradients, a few flat areas and a see-through corner.
        Raster source(37, 23);
        // Channels are x*7, y*11 and 255-x*3-y*2. At the far corner, x=36 and y=22 give 252, 242
        // and 103, so no value wraps in the 8-bit cast.
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                source.at(x, y) = {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                                   static_cast<std::uint8_t>(255 - x * 3 - y * 2), 255};
        // A flat block of one colour covering x 4 to 13 and y 3 to 11.
        for (int y = 3; y < 12; ++y)
            for (int x = 4; x < 14; ++x) source.at(x, y) = {255, 255, 0, 255};
        // The see-through corner covers x 25 to 36 and y 15 to 22, with all four channels zero.
        for (int y = 15; y < 23; ++y)
            for (int x = 25; x < 37; ++x) source.at(x, y) = {0, 0, 0, 0};
        test::WriteFile((folder_ / "source.png").string(), test::EncodePng(source));
    }
    void TearDown() override {
        // The check skips removal when SetUp skipped before folder_ was set.
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // Runs convert on the source with the given options into `name`, and returns the file.
    Bytes write(const std::string& options, const std::string& name) {
        // A name may carry a format prefix such as "BMP3:", which convert uses to choose its
        // writer. Only the part after the colon is a file on disk. Without a colon, find returns
        // npos, and npos + 1 wraps to 0, so the whole name is kept.
        const std::string command =
            "cd '" + folder_.string() + "' && convert source.png " + options + " " + name + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadAll(folder_ / name.substr(name.find(':') + 1));
    }

    // The pixels ImageMagick reads back from a file, as 8-bit RGBA rows.
    Raster readBack(const std::string& file, int width, int height) {
        const std::string command =
            "cd '" + folder_.string() + "' && convert '" + file + "' -depth 8 RGBA:back.raw 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const Bytes raw = ReadAll(folder_ / "back.raw");
        Raster r(width, height);
        // A size mismatch is reported, but the loop below still fills as many pixels as the raw
        // data covers.
        EXPECT_EQ(raw.size(), r.pixels.size() * 4) << file;
        for (std::size_t i = 0; i < r.pixels.size() && i * 4 + 3 < raw.size(); ++i)
            r.pixels[i] = {raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2], raw[i * 4 + 3]};
        return r;
    }

    std::unique_ptr<test::TempFolder> temp_;
    fs::path folder_;
};

// Equal colours; where either side is fully see-through only the alpha counts.
void ExpectSamePixels(const Raster& ours, const Raster& theirs, bool compareAlpha) {
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    int mismatches = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            Rgba a = ours.at(x, y), b = theirs.at(x, y);
            // Without alpha comparison both sides get 255, so the see-through corner is compared
            // by its colour.
            if (!compareAlpha) a.a = b.a = 255;
            // Colour left in fully see-through pixels is ignored; only their alpha values are
            // compared.
            if (a.a == 0 || b.a == 0) a = {0, 0, 0, a.a}, b = {0, 0, 0, b.a};
            // Every mismatch is counted, but only the first three are printed.
            if (a != b && ++mismatches <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << testing::PrintToString(a) << ", theirs "
                              << testing::PrintToString(b);
        }
    EXPECT_EQ(mismatches, 0);
}

// The header size, depth and compression code a bitmap file declares.
std::tuple<int, int, int> BitmapKind(const Bytes& b) {
    // Reads n bytes at offset i, least significant first. Bytes past the end count as zero, so a
    // short file gives a partial value instead of reading out of range.
    auto at = [&](std::size_t i, int n) {
        int v = 0;
        for (int k = n - 1; k >= 0; --k) v = v << 8 | (i + k < b.size() ? b[i + k] : 0);
        return v;
    };
    const int headerSize = at(14, 4);
    // The 12-byte core header stores the bit count at offset 24 and has no compression field, so 0
    // is reported. Longer headers keep the bit count at 28 and the compression at 30.
    if (headerSize == 12) return {12, at(24, 2), 0};
    return {headerSize, at(28, 2), at(30, 4)};
}

TEST_F(MagickComparison, BitmapsOfEveryKindImageMagickWrites) {
    struct Variant {
        const char* options;
        const char* name;
        std::tuple<int, int, int> kind;  // header size, bits per pixel, compression, to be sure of what was written
    };
    const Variant variants[] = {
        {"-alpha off -type TrueColor", "BMP3:true24.bmp", {40, 24, 0}},
        {"-alpha off -type Palette -compress None", "BMP3:palette8.bmp", {40, 8, 0}},
        {"-alpha off -type Palette -compress RLE", "BMP3:rle8.bmp", {40, 8, 1}},
        {"-alpha off -colors 16 -type Palette", "BMP3:palette4.bmp", {40, 4, 0}},
        {"-alpha off -colors 7 -type Palette -compress None", "BMP3:palette7.bmp", {40, 4, 0}},
        {"-monochrome", "BMP3:mono1.bmp", {40, 1, 0}},
        {"-alpha off -type TrueColor", "BMP2:os2core24.bmp", {12, 24, 0}},
        {"-alpha off -type Palette", "BMP2:os2core8.bmp", {12, 8, 0}},
        {"-alpha off -type TrueColor", "BMP:v5true24.bmp", {124, 24, 0}},
        {"-alpha off -define bmp:subtype=RGB565", "BMP:v5rgb565.bmp", {124, 16, 3}},
        {"-alpha off -define bmp:subtype=RGB555", "BMP:v5rgb555.bmp", {124, 16, 3}},
        {"", "BMP:v5alpha32.bmp", {124, 32, 3}},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const Bytes bytes = write(v.options, v.name);
        // Checking the header first shows a change in what convert writes as a kind mismatch,
        // rather than quietly testing another format.
        EXPECT_EQ(BitmapKind(bytes), v.kind);
        auto graphic = picture::ReadBitmap(bytes);
        // A dynamic_cast on a reference throws std::bad_cast if the reader returns another graphic
        // type.
        const auto& ours = dynamic_cast<const picture::BitmapGraphic&>(*graphic).pixels();
        const std::string file = std::string(v.name).substr(std::string(v.name).find(':') + 1);
        // Alpha is left out of the bitmap comparison.
        ExpectSamePixels(ours, readBack(file, ours.width, ours.height), false);
    }
}

TEST_F(MagickComparison, IconsImageMagickWrites) {
    struct Variant {
        const char* options;
        const char* name;
        const char* frame;  // the image ImageMagick should read back: the 32 x 32 one where there are several
    };
    const Variant variants[] = {
        {"", "ICO:alpha32.ico", ""},
        {"-colors 16 -type Palette", "ICO:palette4.ico", ""},
        {"-background none -define icon:auto-resize=256,48,32,16", "ICO:sizes.ico", "[2]"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        auto graphic = picture::ReadIcon(write(v.options, v.name));
        const auto& ours = dynamic_cast<const picture::IconGraphic&>(*graphic).pixels();
        // substr(4) drops the four characters of the "ICO:" prefix.
        const std::string file = std::string(v.name).substr(4);
        // For sizes.ico, the "[2]" suffix makes ImageMagick read the third image. Our reader must
        // have picked a 32 x 32 image for the two to be compared.
        if (*v.frame) {
            EXPECT_EQ(ours.width, 32);
        }
        // Alpha is compared for icons, so our see-through corner must match theirs.
        ExpectSamePixels(ours, readBack(file + v.frame, ours.width, ours.height), true);
    }
}

}  // namespace
}  // namespace tovrin
