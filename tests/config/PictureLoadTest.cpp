// Picture loading: the extension rule, open errors, and a failed load keeping the old picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/Errors.h"
#include "config/TPicture.h"
#include "config/picture/PictureFile.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Builds a 24-bit bitmap file in which every pixel holds the same value. PackRows gets height rows
// of width values each, so Bitmap(320, 320) gives a file large enough to grow the kept read
// buffer.
Bytes Bitmap(int width, int height) {
    test::BitmapDescription desc;
    desc.width = width;
    desc.height = height;
    desc.pixels = test::PackRows(
        24, std::vector<std::vector<std::uint32_t>>(static_cast<std::size_t>(height),
                                                    std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0xFF)));
    return test::BuildBitmap(desc);
}

// A one-row bitmap, so the loaded picture's size reads back as {width, 1}.
Bytes SmallBitmap(int width) { return Bitmap(width, 1); }

class PictureLoad : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own temporary folder with a "skin" subfolder. folder_ copies its path
        // for building file names.
        temp_ = std::make_unique<test::TempFolder>("tovrin-pictures-");
        folder_ = temp_->path();
        fs::create_directories(folder_ / "skin");
    }

    // Joins with a forward slash but leaves the relative part as written. Backslash paths such as
    // "skin\\logo.bmp" therefore reach LoadFromFile unconverted, and the loader must resolve them
    // itself.
    std::string at(const std::string& relative) const { return folder_.string() + "/" + relative; }
    void write(const std::string& relative, const Bytes& bytes) const { test::WriteFile(at(relative), bytes); }

    std::unique_ptr<test::TempFolder> temp_;
    fs::path folder_;
};

// Both logo.bmp and LOGO.BMP exist and are the same size, so the case-insensitive lookup of
// "SKIN\\Logo.bmp" passes whichever of the two it finds.
TEST_F(PictureLoad, ExtensionChoosesTheReaderWithoutRegardToCase) {
    write("skin/logo.bmp", SmallBitmap(3));
    write("skin/LOGO.BMP", SmallBitmap(3));
    write("skin/mixed.Bmp", SmallBitmap(3));
    write("skin/icon.ICO", test::BuildIcon({test::EncodePng(platform::Raster(5, 4))}));
    struct Case {
        std::string path;
        platform::Size size;
    };
    const Case cases[] = {
        {"skin\\logo.bmp", {3, 1}}, {"skin\\LOGO.BMP", {3, 1}}, {"skin/mixed.Bmp", {3, 1}},
        {"skin\\icon.ICO", {5, 4}}, {"SKIN\\Logo.bmp", {3, 1}},  // a disc written on Windows: the letter case of the name does not matter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TPicture picture;
        picture.LoadFromFile(at(c.path));
        EXPECT_EQ(picture.Size(), c.size);
    }
}

// Each path first loads a good picture, so emptiness after the second load shows that the load
// cleared it. The cases cover no dot, a trailing dot, a dot only in a folder name, a dot followed
// later by a colon, and an empty name.
TEST_F(PictureLoad, NoExtensionEmptiesThePictureWithoutTouchingAFile) {
    write("skin/logo.bmp", SmallBitmap(3));
    write("skin/logo", Bytes{1, 2, 3});
    for (std::string path :
         {"skin\\logo", "skin\\missing", "skin\\logo.", "skin.d\\logo", "skin.d/logo", "x.bmp:logo", ""}) {
        SCOPED_TRACE(path);
        TPicture picture;
        picture.LoadFromFile(at("skin\\logo.bmp"));
        ASSERT_FALSE(picture.Empty());
        picture.LoadFromFile(at(path));
        EXPECT_TRUE(picture.Empty());
    }
}

// The message quotes the extension exactly as written, keeping its case and a trailing space. Only
// the text after the last dot counts, so "logo.tar.Gz" reports ".Gz" and the dot in the folder
// "a.b" is not used.
TEST_F(PictureLoad, UnknownExtensionIsNamedAsWritten) {
    for (auto [path, message] : {std::pair{"skin\\logo.JPG", "Unknown picture file extension (.JPG)"},
                                 std::pair{"a.b\\logo.tar.Gz", "Unknown picture file extension (.Gz)"},
                                 std::pair{"logo.png ", "Unknown picture file extension (.png )"}}) {
        TPicture picture;
        try {
            picture.LoadFromFile(at(path));
            ADD_FAILURE() << path;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(PictureLoad, OpenErrorsNameTheNormalisedPathAndTheSystemText) {
    // folder.bmp is made a directory so that opening it fails with the system's own "Is a
    // directory" text.
    fs::create_directories(folder_ / "skin" / "folder.bmp");
    struct Case {
        std::string composed;
        std::string expected;
    };
    const std::string root = folder_.string();
    // The expected messages show "." and ".." removed and backslashes turned into slashes. The
    // last case climbs above the temporary folder into its parent.
    const Case cases[] = {
        {root + "/pages\\..\\skin\\.\\missing.bmp",
         "Cannot open file \"" + root + "/skin/missing.bmp\". No such file or directory"},
        {root + "/skin\\folder.bmp", "Cannot open file \"" + root + "/skin/folder.bmp\". Is a directory"},
        {root + "/nowhere\\..\\..\\x.ico",
         "Cannot open file \"" + folder_.parent_path().string() + "/x.ico\". No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composed);
        TPicture picture;
        try {
            picture.LoadFromFile(c.composed);
            ADD_FAILURE() << "loaded";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

// Each failing load must throw some Exception and leave GetGraphic returning the same value as
// before. The cases are a bitmap header of zeros, a three-byte icon, a metafile of filler bytes, a
// missing file and an unknown extension.
TEST_F(PictureLoad, FailedLoadKeepsTheOldPicture) {
    write("skin/good.bmp", SmallBitmap(4));
    write("skin/bad.bmp", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    write("skin/short.ico", Bytes{0, 0, 1});
    write("skin/bad.wmf", Bytes(200, 7));
    TPicture picture;
    picture.LoadFromFile(at("skin\\good.bmp"));
    const auto before = picture.GetGraphic();
    for (const char* path : {"skin\\bad.bmp", "skin\\short.ico", "skin\\bad.wmf", "skin\\missing.bmp", "x.gif"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(picture.LoadFromFile(at(path)), Exception);
        EXPECT_EQ(picture.GetGraphic(), before);
    }
}

TEST_F(PictureLoad, FilesOverTheSizeCapAreRefusedUnread) {
    // Sparse files: their size is all that is looked at.
    for (auto [name, message] :
         {std::pair{"huge.bmp", "Bitmap image is not valid"}, std::pair{"huge.ico", "Icon image is not valid"},
          std::pair{"huge.emf", "Metafile is not valid"}}) {
        write(std::string("skin/") + name, {});
        // (256 << 20) + 1 is 268435457 bytes, one byte past 256 MiB. Each reader must report its
        // own message, with a reason that names the size cap.
        fs::resize_file(folder_ / "skin" / name, (std::uintmax_t{256} << 20) + 1);
        TPicture picture;
        try {
            picture.LoadFromFile(at(std::string("skin\\") + name));
            ADD_FAILURE() << name;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), message);
            EXPECT_STREQ(e.reason(), "file larger than the size cap");
        }
    }
}

TEST_F(PictureLoad, OnlyAReadBufferOfAUsualSizeIsKeptForTheNextPicture) {
    write("skin/back.bmp", Bitmap(320, 320));
    write("skin/huge.bmp", Bitmap(1024, 1024));
    write("skin/logo.bmp", SmallBitmap(4));
    TPicture picture;
    picture.LoadFromFile(at("skin\\back.bmp"));
    // The 320 x 320 bitmap leaves a kept buffer at least as large as its file.
    EXPECT_GE(picture::KeptReadBufferCapacity(), fs::file_size(folder_ / "skin" / "back.bmp"));
    picture.LoadFromFile(at("skin\\huge.bmp"));
    EXPECT_EQ(picture.Size(), (platform::Size{1024, 1024}));
    // After the 1024 x 1024 file the kept capacity falls back to at most kKeptReadBufferBytes, and
    // the small bitmap loaded next still gets its own size.
    EXPECT_LE(picture::KeptReadBufferCapacity(), picture::kKeptReadBufferBytes);
    picture.LoadFromFile(at("skin\\logo.bmp"));
    EXPECT_EQ(picture.Size(), (platform::Size{4, 1}));
}

// The buffer kept from the picture before holds no bytes of this one.
TEST_F(PictureLoad, ZeroLengthBitmapIsAnEmptyPicture) {
    write("skin/good.bmp", SmallBitmap(4));
    write("skin/empty.bmp", {});
    TPicture picture;
    picture.LoadFromFile(at("skin\\good.bmp"));
    // An empty file gives an empty picture, not an error, even though a good bitmap was read just
    // before it.
    picture.LoadFromFile(at("skin\\empty.bmp"));
    EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace tovrin
