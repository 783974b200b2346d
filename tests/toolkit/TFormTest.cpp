// Where and how large the form's window opens: the designed client size held within
// the size limits, and the first show in the middle of the screen the platform reports.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "toolkit/TForm.h"

namespace tovrin {
namespace {

using platform::Rect;
using platform::Size;
using platform::headless::HeadlessPlatform;

struct SizeCase {
    const char* what;
    TBorderStyle border;
    Size designed;  // client
    TSizeConstraints limits;
    Size outer;   // the window as it opens
    Size client;  // and its client area
};

TEST(TFormTest, OpensAtTheDesignedSizeHeldWithinTheLimits) {
    const SizeCase cases[] = {
        {"within the limits", bsSizeable, {629, 480}, {629, 454, 637, 488}, {637, 488}, {629, 480}},
        {"above the largest", bsSizeable, {800, 600}, {629, 454, 637, 488}, {637, 488}, {629, 480}},
        {"below the smallest", bsSizeable, {100, 50}, {629, 454, 637, 488}, {629, 454}, {621, 446}},
        {"one side each way", bsSizeable, {800, 50}, {629, 454, 637, 488}, {637, 454}, {629, 446}},
        {"no limits, no frame", bsNone, {200, 100}, {}, {200, 100}, {200, 100}},
        {"only a smallest", bsNone, {200, 100}, {300, 0, 0, 0}, {300, 100}, {300, 100}},
        {"crossed limits: the largest holds", bsSizeable, {500, 500}, {700, 700, 600, 600}, {600, 600}, {592, 592}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform;
        TForm form(platform);
        form.BorderStyle = c.border;
        form.ClientWidth = c.designed.width;
        form.ClientHeight = c.designed.height;
        form.Constraints = c.limits;
        form.Handle();
        // The window is asked for the size already held: it only makes what it is told.
        EXPECT_EQ(platform.window->desc.clientSize, c.client);
        EXPECT_EQ(form.ClientSize(), c.client);
        EXPECT_EQ((Size{form.Width(), form.Height()}), c.outer);
    }
}

TEST(TFormTest, FirstShowCentresOnTheScreenAndLaterShowsLeaveThePlace) {
    struct Case {
        const char* what;
        Rect screen;
        platform::Point at;
    } const cases[] = {
        {"even differences", {0, 0, 1021, 768}, {192, 140}},
        {"odd differences drop the fraction", {0, 0, 1024, 769}, {193, 140}},
        {"a screen that does not start at the origin", {1280, -100, 1024, 768}, {1473, 40}},
        {"a screen smaller than the window", {0, 0, 600, 400}, {0, 0}},
        {"smaller, away from the origin", {50, 20, 600, 400}, {50, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform;
        platform.screen = c.screen;
        TForm form(platform);
        form.ClientWidth = 629;
        form.ClientHeight = 480;  // a window of 637 by 488
        form.Show();
        EXPECT_TRUE(platform.window->shown);
        EXPECT_EQ(platform.window->outer, (Rect{c.at.x, c.at.y, 637, 488}));

        form.SetBounds(5, 6, 637, 488);  // the user dragged it
        form.Show();
        EXPECT_EQ(platform.window->outer, (Rect{5, 6, 637, 488}));
    }
}

}  // namespace
}  // namespace tovrin
