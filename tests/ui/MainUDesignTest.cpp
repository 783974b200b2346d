// The main window as designed: the window's frame, size limits, centring and title,
// and the native children made in their places. (The real-window tests check the
// controls' geometry on the screen.)
#include <gtest/gtest.h>

#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::Rect;

TEST(MainUDesignTest, SizingFrameGivesA637By488WindowCentredAtFirstShow) {
    platform::headless::HeadlessPlatform platform;
    TForm1 form(platform);
    form.SetTaskbarTitle("Autorun");
    form.NotifyLoaded();
    const auto& window = *platform.window;
    EXPECT_EQ(window.desc.frameWidth, 4);
    EXPECT_EQ(window.desc.minOuter, (platform::Size{629, 454}));
    EXPECT_EQ(window.desc.maxOuter, (platform::Size{637, 488}));
    EXPECT_EQ(window.desc.background, ColorToRgba(clBtnFace));
    EXPECT_EQ(window.title, "Autorun");
    EXPECT_EQ(form.Caption, TOVRIN_HOME_PAGE);  // the build setting reaches the caption and the credit link
    EXPECT_EQ(form.mxLinkLabel1.Link, TOVRIN_HOME_PAGE);
    EXPECT_EQ(window.client, (platform::Size{629, 480}));
    EXPECT_EQ(form.Image1.BoundsRect(), (Rect{0, 0, 629, 480}));

    platform.screen = {0, 0, 1025, 769};  // odd differences: the fraction is dropped
    form.Show();
    EXPECT_EQ(window.outer, (Rect{194, 140, 637, 488}));

    // Only the background follows a resize by the frame.
    platform.window->client = {621, 446};
    platform.window->events.clientResized({621, 446});
    EXPECT_EQ(form.Image1.BoundsRect(), (Rect{0, 0, 621, 446}));
    EXPECT_EQ(form.Image6.BoundsRect(), (Rect{0, 425, 629, 45}));
}

TEST(MainUDesignTest, NativeChildrenAreMadeWithTheWindowInTheirPlaces) {
    test::Disc disc;
    TForm1& form = disc.start();  // no menu file: the designed state
    EXPECT_EQ(disc.window().list->bounds, form.ListBox1.BoundsRect());
    EXPECT_EQ(disc.window().list->cursor, crHandPoint);
    EXPECT_EQ(disc.window().list->background, (platform::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(disc.window().webView->bounds, form.WebBrowser1.BoundsRect());
    EXPECT_TRUE(disc.navigations().empty());
}

}  // namespace
}  // namespace tovrin
