// The main window as designed: its controls in creation order with their places,
// settings and cursors, and the window's frame, size limits, colour and title.
#include <gtest/gtest.h>

#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::Rect;

TEST(MainUDesignTest, ControlsInCreationOrderWithTheirPlacesAndCursors) {
    platform::fake::FakePlatform platform;
    TForm1 form(platform);
    struct Row {
        const char* name;
        Rect box;
        TCursor cursor;
    } design[] = {
        {"Image1", {0, 0, 629, 488}, crArrow},
        {"Image6", {0, 425, 629, 45}, crArrow},
        {"Image2", {0, 0, 90, 90}, crArrow},
        {"Image3", {90, 0, 539, 90}, crArrow},
        {"Image4", {607, 5, 20, 20}, crHandPoint},
        {"Image5", {584, 5, 20, 20}, crHandPoint},
        {"mxLinkLabel1", {580, 468, 46, 12}, crHandPoint},
        {"Image7", {0, 90, 90, 335}, crArrow},
        {"Image8", {264, 90, 40, 335}, crArrow},
        {"Label1", {109, 16, 3, 14}, crArrow},
        {"Image9", {505, 432, 105, 30}, crHandPoint},
        {"WebBrowser1", {304, 90, 325, 335}, crArrow},
        {"ListBox1", {90, 90, 177, 335}, crHandPoint},
    };
    ASSERT_EQ(form.Controls().size(), std::size(design));
    for (std::size_t i = 0; i < std::size(design); ++i) {
        const TControl& c = *form.Controls()[i];
        EXPECT_EQ(c.Name(), design[i].name);
        EXPECT_EQ(c.BoundsRect(), design[i].box) << c.Name();
        EXPECT_EQ(c.Cursor, design[i].cursor) << c.Name();
        EXPECT_TRUE(c.Visible()) << c.Name();
    }

    EXPECT_EQ(form.Image1.Align, alClient);
    EXPECT_FALSE(form.Image1.Center || form.Image1.Transparent);
    for (TImage* image : {&form.Image2, &form.Image3, &form.Image4, &form.Image5, &form.Image6, &form.Image7,
                          &form.Image8, &form.Image9})
        EXPECT_TRUE(image->Center && image->Transparent) << image->Name();

    EXPECT_EQ(form.Label1.Font.Spec(), (platform::FontSpec{.face = "Arial", .height = -11, .weight = 700}));
    EXPECT_EQ(form.Label1.Font.Color(), clLime);
    EXPECT_EQ(form.ListBox1.Font.Spec(), (platform::FontSpec{.face = "MS Sans Serif", .height = -11, .weight = 700}));
    EXPECT_EQ(form.ListBox1.Font.Color(), clHighlight);
    EXPECT_EQ(form.ListBox1.Color(), clWhite);
    EXPECT_EQ(form.mxLinkLabel1.Caption(), "Tovrin");
    EXPECT_EQ(form.mxLinkLabel1.Link, TOVRIN_HOME_PAGE);
    EXPECT_EQ(form.mxLinkLabel1.Font.Spec(), (platform::FontSpec{.face = "Arial", .height = -9, .weight = 400}));
    EXPECT_EQ(form.mxLinkLabel1.Font.Color(), clWindowText);
    EXPECT_EQ(form.mxLinkLabel1.LinkFont.Color(), clBlue);
    EXPECT_EQ(form.Caption, TOVRIN_HOME_PAGE);
    EXPECT_FALSE(form.Dragging);
}

TEST(MainUDesignTest, SizingFrameGivesA637By488WindowCentredAtFirstShow) {
    platform::fake::FakePlatform platform;
    TForm1 form(platform);
    form.SetTaskbarTitle("Autorun");
    form.NotifyLoaded();
    const auto& window = *platform.window;
    EXPECT_EQ(window.desc.frameWidth, 4);
    EXPECT_EQ(window.desc.minOuter, (platform::Size{629, 454}));
    EXPECT_EQ(window.desc.maxOuter, (platform::Size{637, 488}));
    EXPECT_EQ(window.desc.background, ColorToRgba(clBtnFace));
    EXPECT_EQ(window.title, "Autorun");
    EXPECT_EQ(window.client, (platform::Size{629, 480}));
    EXPECT_EQ(form.Image1.BoundsRect(), (Rect{0, 0, 629, 480}));

    platform.screen = {1025, 769};  // odd differences: the fraction is dropped
    form.Show();
    EXPECT_EQ(window.outer, (Rect{194, 140, 637, 488}));

    // Only the background follows a resize by the frame.
    platform.window->client = {621, 446};
    platform.window->events.clientResized({621, 446});
    EXPECT_EQ(form.Image1.BoundsRect(), (Rect{0, 0, 621, 446}));
    EXPECT_EQ(form.Image6.BoundsRect(), (Rect{0, 425, 629, 45}));
}

TEST(MainUDesignTest, NativeChildrenAreMadeWithTheWindowInTheirPlaces) {
    testing::Disc disc;
    TForm1& form = disc.start();  // no menu file: the designed state
    EXPECT_EQ(disc.window().list->bounds, form.ListBox1.BoundsRect());
    EXPECT_EQ(disc.window().list->cursor, crHandPoint);
    EXPECT_EQ(disc.window().list->background, (platform::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(disc.window().webView->bounds, form.WebBrowser1.BoundsRect());
    EXPECT_TRUE(disc.navigations().empty());
}

}  // namespace
}  // namespace tovrin
