// Labels: ampersand marks, tab stops, the box fitted to the text, and drawing.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "toolkit/LabelText.h"
#include "toolkit/TForm.h"
#include "toolkit/TLabel.h"

namespace tovrin {
namespace {

using platform::Raster;
using platform::headless::HeadlessPlatform;
using platform::headless::RasterCanvas;

TEST(LabelTextTest, AmpersandUnderlinesTheNextCharacterAndTwoShowOne) {
    struct Case {
        const char* caption;
        const char* text;
        std::size_t underlined;
    } cases[] = {
        {"&File", "File", 0},
        {"Gar&den", "Garden", 3},
        {"Tom && Jerry", "Tom & Jerry", std::string::npos},
        {"&&&x", "&x", 1},
        {"end&", "end", std::string::npos},
        {"&a&b", "ab", 1},
        {"", "", std::string::npos},
    };
    for (const Case& c : cases) {
        LabelText parsed = ParseAmpersands(c.caption);
        EXPECT_EQ(parsed.text, c.text) << c.caption;
        EXPECT_EQ(parsed.underlined, c.underlined) << c.caption;
    }
}

// On the raster canvas a character of an 11-pixel font is 5 wide, 11 high, 3 deep.
TEST(LabelTextTest, TabsJumpToStopsOfEightAverageCharactersAndEmptyIsOneSpace) {
    Raster raster(1, 1);
    RasterCanvas canvas(raster);
    platform::FontSpec font;
    font.height = -11;
    LabelLayout tabbed = LayOutLabel("ab\tc\t\td", font, canvas);
    ASSERT_EQ(tabbed.runs.size(), 4u);
    EXPECT_EQ(tabbed.runs[1].x, 40);
    EXPECT_EQ(tabbed.runs[3].x, 120);
    EXPECT_EQ(tabbed.width, 125);

    LabelLayout empty = LayOutLabel("", font, canvas);
    EXPECT_EQ(empty.width, 5);
    EXPECT_EQ(empty.ascent + empty.descent, 14);
}

TEST(TLabelTest, BoxFitsTheTextAtPaintAndTheMarkedCharacterIsUnderlined) {
    HeadlessPlatform platform;
    TForm form(platform);
    form.ClientWidth = 100;
    form.ClientHeight = 40;
    form.Color = clBlack;
    TLabel label(form, "label");
    label.SetBounds(10, 5, 3, 14);
    label.Font = TFont("Arial", -11, clLime, true);
    label.SetCaption("A&b");
    form.NotifyLoaded();

    Raster shot = platform.window->snapshot();
    EXPECT_EQ(label.BoundsRect(), (platform::Rect{10, 5, 10, 14}));
    const platform::Rgba lime{0, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(shot.at(11, 10), lime);   // "A"
    EXPECT_EQ(shot.at(16, 10), lime);   // "b"
    EXPECT_EQ(shot.at(11, 17), black);  // no line under "A"
    EXPECT_EQ(shot.at(16, 17), lime);   // the line under "b", below the baseline
    EXPECT_EQ(shot.at(21, 10), black);  // nothing right of the box
}

}  // namespace
}  // namespace tovrin
