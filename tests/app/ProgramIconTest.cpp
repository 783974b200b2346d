// The program icon carried in the executable.
#include <gtest/gtest.h>

#include "app/ProgramIcon.h"

namespace {

unsigned le16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned le32(std::span<const std::uint8_t> b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

}  // namespace

TEST(ProgramIcon, IsOne32By32SixteenColourImageWithItsMask) {
    auto file = tovrin::ProgramIconFile();
    ASSERT_EQ(file.size(), 766u);
    EXPECT_EQ(le16(file, 2), 1u);                 // an icon, not a cursor
    EXPECT_EQ(le16(file, 4), 1u);                 // one image
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(file[8], 16);                       // colours
    EXPECT_EQ(le16(file, 12), 4u);                // bits per pixel
    EXPECT_EQ(le32(file, 14), 744u);              // image bytes
    EXPECT_EQ(le32(file, 18), 22u);               // right behind the directory
    EXPECT_EQ(le32(file, 22), 40u);               // its bitmap header
    EXPECT_EQ(le32(file, 22 + 8), 64u);           // colour rows and mask rows
}
