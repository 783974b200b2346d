// Picture boxes on the raster canvas: centring with the fraction dropped, clipping
// to the box, see-through colour and icon masks in transparent boxes only.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "toolkit/TForm.h"
#include "toolkit/TImage.h"

namespace tovrin {
namespace {

using platform::Rgba;
using platform::headless::HeadlessPlatform;

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

test::Bytes Bitmap24(int width, int height, const test::PixelRows& bottomUp) {
    test::BitmapDescription desc;
    desc.width = width;
    desc.height = height;
    desc.bitCount = 24;
    desc.pixels = test::PackRows(24, bottomUp);
    return test::BuildBitmap(desc);
}

// A 24-bit bitmap whose every pixel tells its own column and row: (col * 8 + 1, row * 8 + 1, 100).
test::Bytes CoordinateBitmap(int width, int height) {
    test::PixelRows rows;
    for (int r = height - 1; r >= 0; --r) {  // stored bottom-up
        rows.emplace_back();
        for (int c = 0; c < width; ++c)
            rows.back().push_back(static_cast<std::uint32_t>(((c * 8 + 1) << 16) | ((r * 8 + 1) << 8) | 100));
    }
    return Bitmap24(width, height, rows);
}

// A 24-bit bitmap drawn with letters, top row first: W white, R red, K black.
test::Bytes LetterBitmap(const std::vector<std::string>& topDown) {
    const std::map<char, std::uint32_t> colour{{'W', 0xFFFFFF}, {'R', 0xFF0000}, {'K', 0x000000}};
    test::PixelRows rows;
    for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
        rows.emplace_back();
        for (char c : *it) rows.back().push_back(colour.at(c));
    }
    return Bitmap24(static_cast<int>(topDown[0].size()), static_cast<int>(topDown.size()), rows);
}

class TImageTest : public testing::Test {
protected:
    TImageTest() {
        form.BorderStyle = bsNone;
        form.ClientWidth = 60;
        form.ClientHeight = 60;
        form.Color = clBlack;
    }
    std::string file(const std::string& name, const test::Bytes& bytes) {
        std::string path = folder.folder() + name;
        test::WriteFile(path, bytes);
        return path;
    }
    platform::Raster shot() {
        form.NotifyLoaded();
        return platform.window->snapshot();
    }

    test::TempFolder folder;
    HeadlessPlatform platform;
    TForm form{platform};
};

TEST_F(TImageTest, CentredPictureDropsTheFractionOnTheRightAndBottom) {
    struct Case {
        int width, height;
        int firstColumn, firstRow;  // of the picture, at the box's top-left pixel
        int lastColumn, lastRow;    // of the picture, at the box's bottom-right pixel, -1 = margin
    } cases[] = {
        {15, 15, -2, -2, -1, -1},  // margins of 2 at the left and top, 3 at the right and bottom
        {25, 25, 2, 2, 21, 21},    // 2 columns lost at the left, 3 at the right
        {20, 21, 0, 0, 19, 19},    // one row too many: lost at the bottom
        {4, 20, -8, 0, -1, 19},
    };
    TImage image(form, "image");
    image.SetBounds(10, 10, 20, 20);
    image.Center = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        image.LoadPicture(file("p.bmp", CoordinateBitmap(c.width, c.height)));
        platform::Raster raster = shot();
        auto pictureAt = [](int column, int row) {
            return Rgba{static_cast<std::uint8_t>(column * 8 + 1), static_cast<std::uint8_t>(row * 8 + 1), 100, 255};
        };
        EXPECT_EQ(raster.at(10, 10), c.firstColumn < 0 ? kBlack : pictureAt(c.firstColumn, c.firstRow));
        EXPECT_EQ(raster.at(29, 29), c.lastColumn < 0 ? kBlack : pictureAt(c.lastColumn, c.lastRow));
        if (c.firstColumn < 0) {
            EXPECT_EQ(raster.at(10 - c.firstColumn, 10 + std::max(0, -c.firstRow)), pictureAt(0, 0));
        }
    }
}

TEST_F(TImageTest, NothingIsDrawnOutsideTheBox) {
    TImage image(form, "image");
    image.SetBounds(10, 10, 20, 20);
    image.Center = true;
    image.LoadPicture(file("p.bmp", CoordinateBitmap(25, 25)));
    platform::Raster raster = shot();
    EXPECT_EQ(raster.at(9, 15), kBlack);
    EXPECT_EQ(raster.at(30, 15), kBlack);
    EXPECT_EQ(raster.at(15, 9), kBlack);
    EXPECT_EQ(raster.at(15, 30), kBlack);
}

TEST_F(TImageTest, TransparentBoxLeavesOutEveryPixelOfTheBottomLeftColour) {
    TImage under(form, "under");
    under.SetBounds(0, 0, 60, 60);
    under.LoadPicture(file("blue.bmp", Bitmap24(1, 1, {{0x0000FF}})));
    TImage keyed(form, "keyed");
    keyed.SetBounds(10, 10, 3, 3);
    keyed.Transparent = true;
    TImage whole(form, "whole");
    whole.SetBounds(20, 10, 3, 3);
    const std::vector<std::string> picture{"WRW", "RWR", "WRR"};
    keyed.LoadPicture(file("k.bmp", LetterBitmap(picture)));
    whole.LoadPicture(file("k.bmp", LetterBitmap(picture)));

    platform::Raster raster = shot();
    EXPECT_EQ(raster.at(0, 0), kBlue) << "a picture of 1x1 in a box that is not centred: top-left";
    EXPECT_EQ(raster.at(1, 1), kBlack);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            bool white = picture[r][c] == 'W';
            EXPECT_EQ(raster.at(10 + c, 10 + r), white ? kBlack : kRed) << c << "," << r;  // the form shows through
            EXPECT_EQ(raster.at(20 + c, 10 + r), white ? kWhite : kRed) << c << "," << r;
        }
}

TEST_F(TImageTest, IconDrawsThroughItsMask) {
    // 2x2, 4-bit: palette 0 black, 1 red; mask bit set = see-through.
    std::vector<Rgba> palette(16, kBlack);
    palette[1] = kRed;
    test::Bytes image = test::BuildIconBitmap(2, 2, 4, palette, {{1, 1}, {1, 1}}, {{1, 0}, {0, 1}});
    TImage icon(form, "icon");
    icon.SetBounds(0, 0, 2, 2);
    icon.Transparent = true;
    form.Color = clWhite;
    icon.LoadPicture(file("i.ico", test::BuildIcon({image})));
    platform::Raster raster = shot();
    // Rows are stored bottom-up: the first mask row is the picture's bottom row.
    EXPECT_EQ(raster.at(0, 1), kWhite);
    EXPECT_EQ(raster.at(1, 1), kRed);
    EXPECT_EQ(raster.at(0, 0), kRed);
    EXPECT_EQ(raster.at(1, 0), kWhite);
}

TEST_F(TImageTest, FailedLoadKeepsThePictureAndAHiddenBoxDrawsNothing) {
    TImage image(form, "image");
    image.SetBounds(0, 0, 2, 2);
    image.LoadPicture(file("r.bmp", LetterBitmap({"RR", "RR"})));
    EXPECT_THROW(image.LoadPicture(folder.folder() + "missing.bmp"), std::exception);
    EXPECT_EQ(shot().at(1, 1), kRed);
    image.SetVisible(false);
    EXPECT_EQ(platform.window->snapshot().at(1, 1), kBlack);
}

}  // namespace
}  // namespace tovrin
