// The set-up at creation: every row applied in order from the menu file, the missing
// file, and the first failure ending the set-up with the rows before it applied.
#include <gtest/gtest.h>

#include <string>

#include "config/Errors.h"
#include "support/PictureBytes.h"

#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::Rgba;

TEST(FormCreateTest, AppliesEveryRowOfTheMenuFile) {
    test::Disc disc;
    disc.writeMenu(test::kFullMenu);
    TForm1& form = disc.start();
    ASSERT_EQ(disc.failure, "");

    EXPECT_TRUE(form.Image5.Visible());
    EXPECT_TRUE(form.Image9.Visible());
    EXPECT_EQ(form.Label1.Caption(), "Garden &Tools");
    EXPECT_EQ(form.Label1.Font.Color(), 0x00FFFF);  // clYellow
    // Size 12 gives height -16. Both fonts come out at weight 700, though the file has no weight
    // key.
    EXPECT_EQ(form.Label1.Font.Spec(), (platform::FontSpec{.face = "Tahoma", .height = -16, .weight = 700}));
    EXPECT_EQ(form.Label1.Left(), 110);
    EXPECT_EQ(form.Label1.Top(), 18);

    const auto& list = *disc.window().list;
    // "$00C0C0C0" is read as hex, giving grey; color=255 sets the low byte, which is red.
    EXPECT_EQ(list.background, (Rgba{192, 192, 192, 255}));
    EXPECT_EQ(list.text, (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(list.font, (platform::FontSpec{.face = "Verdana", .height = -12, .weight = 700}));
    // Rows follow the [menu] values in file order; the empty setup= value still makes an empty
    // row.
    EXPECT_EQ(list.items, (std::vector<std::string>{"Read me", "", "Price list"}));
    EXPECT_EQ(list.selected, -1);
    // The start page is the program folder plus the start value, with "\" read as "/".
    EXPECT_EQ(disc.navigations(), std::vector<std::string>{disc.path("pages/welcome.htm")});
    EXPECT_TRUE(disc.platform.boxes.empty());
}

TEST(FormCreateTest, MissingFileShowsTheMessageAndLeavesTheDesignedWindow) {
    test::Disc disc;
    // Writing a file inside Vq_Auto.ini makes that name a folder, so it exists but is not a file
    // and counts as missing.
    disc.folder.write("Vq_Auto.ini/inside", "a folder of that name is no file");
    TForm1& form = disc.start();
    // This is no failure: a message box is shown, the set-up returns, and the designed window
    // stays as it was.
    EXPECT_EQ(disc.failure, "");
    ASSERT_EQ(disc.platform.boxes.size(), 1u);
    EXPECT_EQ(disc.platform.boxes[0].text, "Configuration file do`s not present");
    EXPECT_EQ(form.Label1.Caption(), "");
    EXPECT_TRUE(form.ListBox1.Items().empty());
    EXPECT_TRUE(disc.navigations().empty());
    EXPECT_TRUE(form.Image5.Visible() && form.Image9.Visible());
}

// The menu with its [img] section, up to the next section, replaced by img.
std::string WithImgSection(std::string menu, const std::string& img) {
    // This finds the next "[" after [img] and replaces up to it, or to the end if there is none;
    // with kFullMenu that is up to "[cd title]", so the blank line after the block goes too.
    std::size_t start = menu.find("[img]");
    std::size_t end = menu.find('[', start + 1);
    return menu.replace(start, end == std::string::npos ? std::string::npos : end - start, img);
}

TEST(FormCreateTest, EmptyOrAbsentMinAndOpenHideTheirButtonsAndTheRestGoesOn) {
    // Both empty values and absent keys are covered.
    for (const char* img : {"[img]\nmin=\nopen=\n", "[img]\n"}) {
        test::Disc disc;
        disc.writeMenu(WithImgSection(test::kFullMenu, img));
        TForm1& form = disc.start();
        EXPECT_EQ(disc.failure, "");
        EXPECT_FALSE(form.Image5.Visible());
        EXPECT_FALSE(form.Image9.Visible());
        EXPECT_TRUE(form.Image4.Visible());
        // All three menu rows load, so the set-up went on past the [img] section.
        EXPECT_EQ(form.ListBox1.Items().size(), 3u);
    }
}

// What a failing row leaves: the rows before it applied, none after it.
TEST(FormCreateTest, FirstBadValueEndsTheSetUpWithTheRowsBeforeItApplied) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
        int rowsApplied;  // of: 10 caption, 11 colour, 13 size, 14 top, 16 list back, 19 list size, 20 start
    } cases[] = {
        {"color=clYellow\n", "", "'' is not a valid integer value", 1},
        {"color=clYellow", "color=#FF0000", "'#FF0000' is not a valid integer value", 1},
        {"size=12\n", "size=12pt\n", "'12pt' is not a valid integer value", 2},
        {"top=18", "top=1 8", "'1 8' is not a valid integer value", 3},
        {"back=$00C0C0C0", "back=white", "'white' is not a valid integer value", 4},
        {"size=9", "size=10.5", "'10.5' is not a valid integer value", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        test::Disc disc;
        std::string menu = test::kFullMenu;
        // Only the first match is replaced. Each from string is picked so that its first match is
        // the row meant; "size=12" and "color=clYellow" first appear in [cd title].
        menu.replace(menu.find(c.from), std::string(c.from).size(), c.to);
        disc.writeMenu(menu);
        TForm1& form = disc.start();
        EXPECT_EQ(disc.failure, c.message);
        EXPECT_EQ(form.Label1.Caption(), "Garden &Tools");
        // The fallbacks clLime, -11, 16, clWhite and -11 are the designed values left when a row
        // is not reached.
        EXPECT_EQ(form.Label1.Font.Color(), c.rowsApplied >= 2 ? 0x00FFFF : clLime);
        EXPECT_EQ(form.Label1.Font.Height(), c.rowsApplied >= 3 ? -16 : -11);
        EXPECT_EQ(form.Label1.Top(), c.rowsApplied >= 4 ? 18 : 16);
        EXPECT_EQ(form.ListBox1.Color(), c.rowsApplied >= 5 ? 0xC0C0C0 : clWhite);
        EXPECT_EQ(form.ListBox1.Font.Height(), c.rowsApplied >= 6 ? -12 : -11);
        // The menu rows and the start page come after every failing row, so they are never
        // applied.
        EXPECT_TRUE(disc.navigations().empty());
        EXPECT_TRUE(form.ListBox1.Items().empty());
    }
}

// A failing picture: the pictures before it loaded, nothing after it applied, and
// the buttons whose values come later still shown even where those values are empty.
TEST(FormCreateTest, FailingPictureEndsTheSetUpWithThePicturesBeforeItLoaded) {
    struct Case {
        const char* line;  // replaces "top=skin\top"
        const char* message;
    } cases[] = {
        {"top=skin\\top.JPG", "Unknown picture file extension (.JPG)"},
        {"top=skin\\missing.bmp", "Cannot open file \""},
        {"top=skin\\bad.bmp", "Bitmap image is not valid"},
        {"top=skin\\short.bmp", "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::Disc disc;
        test::BitmapDescription pixel;
        pixel.pixels = test::PackRows(24, {{0x0000FF}});
        // bad.bmp has wrong content, short.bmp only a two-byte header, and back.bmp is a valid
        // one-pixel bitmap that loads before top.
        disc.folder.write("skin/bad.bmp", "XX this is no bitmap at all");
        disc.folder.write("skin/short.bmp", "BM");
        test::WriteFile(disc.path("skin/back.bmp"), test::BuildBitmap(pixel));
        std::string menu = test::kFullMenu;
        menu.replace(menu.find("back=skin\\back"), 14, "back=skin\\back.bmp");
        // min is emptied, yet Image5 stays shown because min is applied after top.
        menu.replace(menu.find("min=skin\\min"), 12, "min=");
        menu.replace(menu.find("top=skin\\top"), 12, c.line);
        disc.writeMenu(menu);
        TForm1& form = disc.start();
        // The check uses starts_with because the open error goes on with the file's path.
        EXPECT_TRUE(disc.failure.starts_with(c.message)) << disc.failure;
        EXPECT_FALSE(form.Image1.Picture.Empty());
        EXPECT_TRUE(form.Image3.Picture.Empty());
        EXPECT_TRUE(form.Image5.Visible());
        EXPECT_EQ(form.Label1.Caption(), "");
        EXPECT_TRUE(form.ListBox1.Items().empty());
        EXPECT_TRUE(disc.navigations().empty());
    }
}

TEST(FormCreateTest, EmptyStartPageAndFontNamesKeepTheirDefaults) {
    test::Disc disc;
    std::string menu = test::kFullMenu;
    for (const char* key : {"name=Tahoma", "name=Verdana", "start=pages\\welcome.htm"})
        menu.replace(menu.find(key), std::string(key).size(),
                     std::string(key).substr(0, std::string(key).find('=') + 1));
    disc.writeMenu(menu);
    TForm1& form = disc.start();
    EXPECT_EQ(form.Label1.Font.Name(), "Arial");
    EXPECT_EQ(form.ListBox1.Font.Name(), "MS Sans Serif");
    // An empty start value navigates to the disc folder itself.
    EXPECT_EQ(disc.navigations(), std::vector<std::string>{disc.path("")});
}

TEST(FormCreateTest, RefusedStartPageIsAFailureAndLeavesTheMenuEmpty) {
    test::Disc disc;
    disc.writeMenu(test::kFullMenu);
    // The form is built by hand so refuseNavigation can be set after NotifyLoaded creates the view
    // and before DoCreate.
    auto form = std::make_unique<TForm1>(disc.platform);
    form->NotifyLoaded();
    disc.window().webView->refuseNavigation = true;
    EXPECT_THROW(form->DoCreate(), EOleError);
    EXPECT_TRUE(form->ListBox1.Items().empty());
    // Height -12 shows the list font row applied before the start page, and the empty list shows
    // the menu rows come after it.
    EXPECT_EQ(form->ListBox1.Font.Height(), -12);
}

}  // namespace
}  // namespace tovrin
