// The program icon carried in the executable.
#include <gtest/gtest.h>

#include "app/ProgramIcon.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/ReadIcon.h"

namespace {

unsigned le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned le32(std::span<const std::uint8_t> b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

}  // namespace

TEST(ProgramIcon, IsOne32By32SixteenColourImageWithItsMask) {
    auto file = tovrin::ProgramIconFile();
    ASSERT_EQ(file.size(), 766u);
    EXPECT_EQ(le16(file, 2), 1u);  // an icon, not a cursor
    EXPECT_EQ(le16(file, 4), 1u);  // one image
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(file[8], 16);              // colours
    EXPECT_EQ(le16(file, 12), 4u);       // bits per pixel
    EXPECT_EQ(le32(file, 14), 744u);     // image bytes
    EXPECT_EQ(le32(file, 18), 22u);      // right behind the directory
    EXPECT_EQ(le32(file, 22), 40u);      // its bitmap header
    EXPECT_EQ(le32(file, 22 + 8), 64u);  // colour rows and mask rows
}

TEST(ProgramIcon, DecodesToTheDiscOverTheDriveThroughItsMask) {
    auto graphic = tovrin::picture::ReadIcon(tovrin::ProgramIconFile());
    auto* decoded = dynamic_cast<const tovrin::picture::IconGraphic*>(graphic.get());
    ASSERT_NE(decoded, nullptr);
    const tovrin::platform::Raster& icon = decoded->pixels();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(icon.at(0, 0).a, 0);                                        // corner left out
    EXPECT_EQ(icon.at(15, 11).a, 0);                                      // the disc's hole
    EXPECT_EQ(icon.at(4, 27), (tovrin::platform::Rgba{0, 255, 0, 255}));  // drive light
    EXPECT_EQ(icon.at(1, 20), (tovrin::platform::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(icon.at(10, 30), (tovrin::platform::Rgba{0, 0, 0, 255}));  // the drive's foot
}
