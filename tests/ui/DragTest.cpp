// Moving the window by dragging its drag surfaces with the left button.
#include <gtest/gtest.h>

#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::Point;
using platform::Rect;

class DragTest : public testing::Test {
protected:
    DragTest() {
        disc.writeMenu(
            "[img]\nmin=skin\\min\nopen=skin\\run\n[cd title]\ntext=Title\ncolor=0\nsize=8\ntop=16\nleft=109\n"
            "[menu font]\nback=0\ncolor=0\nsize=8\n");
        disc.start();
        disc.form->Show();
        disc.window().snapshot();  // the first paint fits the title label to its text
    }
    TForm1& form() { return *disc.form; }
    Point place() { return {disc.window().outer.left, disc.window().outer.top}; }
    test::Mouse mouse() { return disc.mouse(); }

    test::Disc disc;
};

TEST_F(DragTest, EveryDragSurfaceMovesTheWindowByThePointersMovement) {
    const Point surfaces[] = {{100, 475}, {45, 45}, {300, 40}, {112, 20}};  // background, logo, top strip, title
    for (Point at : surfaces) {
        Point start = place();
        Point pressed = mouse().screen(at);
        mouse().down(at);
        EXPECT_TRUE(form().Dragging);
        mouse().moveOnScreen({pressed.x + 7, pressed.y - 3});
        mouse().moveOnScreen({pressed.x + 20, pressed.y + 11});
        mouse().upOnScreen({pressed.x + 20, pressed.y + 11});
        EXPECT_FALSE(form().Dragging);
        EXPECT_EQ(place(), (Point{start.x + 20, start.y + 11})) << at.x << "," << at.y;
    }
    EXPECT_EQ(disc.window().outer.width, 637);
}

TEST_F(DragTest, OtherControlsNeverStartADrag) {
    const Point others[] = {{45, 200}, {280, 200}, {300, 440}, {617, 15}, {594, 15}, {557, 447}, {590, 472}};
    for (Point at : others) {
        mouse().down(at);
        EXPECT_FALSE(form().Dragging) << at.x << "," << at.y;
        mouse().up(at);
    }
}

TEST_F(DragTest, DragStateTable) {
    Point start = place();
    mouse().move({100, 475});  // idle: a move does nothing
    mouse().up({100, 475});    // idle: a release does nothing
    EXPECT_EQ(place(), start);

    mouse().down({100, 475}, mbRight);  // another button: nothing
    mouse().move({110, 475});
    EXPECT_FALSE(form().Dragging);
    EXPECT_EQ(place(), start);
    mouse().up({110, 475}, mbRight);

    mouse().down({100, 475});
    mouse().down({100, 475}, mbRight);
    mouse().up({100, 475}, mbRight);  // releasing the right button does not end the drag
    EXPECT_TRUE(form().Dragging);
    mouse().down({120, 476}, mbLeft, 2);  // a second press stores the origin again
    EXPECT_EQ(form().DragOrigin, (Point{120, 476}));
    mouse().move({70, 456});
    EXPECT_EQ(place(), (Point{start.x - 50, start.y - 20}));

    disc.window().events.captureLost();  // the system takes the capture: the drag ends
    EXPECT_FALSE(form().Dragging);
    mouse().move({100, 100});
    EXPECT_EQ(place(), (Point{start.x - 50, start.y - 20}));
}

TEST_F(DragTest, WindowMayGoWhollyOffTheScreenAndReleaseOutsideEndsTheDrag) {
    Point start = place();
    mouse().down({300, 40});
    mouse().move({300 - start.x - 900, 40 - start.y - 700});
    EXPECT_EQ(place(), (Point{-900, -700}));
    mouse().up({5000, 5000});
    EXPECT_FALSE(form().Dragging);
}

TEST_F(DragTest, GrabPointStaysUnderThePointerWhileAMoveIsStillOnItsWay) {
    // Events come in while the window system has not yet placed the window where it
    // was last asked to: their client positions are measured from where it really is.
    Point start = place();
    auto& window = disc.window();
    auto event = [&](Point windowAt, Point pointerOnScreen) {
        return std::pair{Point{pointerOnScreen.x - windowAt.x - 4, pointerOnScreen.y - windowAt.y - 4},
                         pointerOnScreen};
    };
    auto [c0, s0] = event(start, {start.x + 304, start.y + 44});
    window.events.mouseDown(mbLeft, c0, s0, 1);
    auto [c1, s1] = event(start, {s0.x + 10, s0.y + 5});
    window.events.mouseMove(c1, s1);
    ASSERT_EQ(place(), (Point{start.x + 10, start.y + 5}));
    // The pointer moves on before the window has reached the place asked for: the
    // window reports that place, the event is measured from the old one.
    auto [c2, s2] = event(start, {s0.x + 30, s0.y + 15});
    window.events.mouseMove(c2, s2);
    EXPECT_EQ(place(), (Point{start.x + 30, start.y + 15}));
}

TEST_F(DragTest, TitleOverTheCloseButtonTakesItsClicksButLiesBeneathTheRunButton) {
    int closes = 0;
    form().OnClose = [&] { ++closes; };
    form().Label1.SetBounds(600, 8, 3, 14);
    form().Label1.SetCaption("Over the buttons");
    disc.window().snapshot();
    mouse().down({610, 15});
    EXPECT_TRUE(form().Dragging);
    mouse().up({610, 15});
    EXPECT_EQ(closes, 0);

    form().Label1.SetBounds(500, 440, 3, 14);
    disc.window().snapshot();
    EXPECT_EQ(form().ControlAt({520, 445}), &form().Image9);
}

}  // namespace
}  // namespace tovrin
