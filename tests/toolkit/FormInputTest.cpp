// Mouse routing of the form: which control a press reaches, capture until release,
// the click rule of picture buttons, hover and cursors, and failures in handlers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "support/Mouse.h"
#include "toolkit/TForm.h"
#include "toolkit/TImage.h"
#include "toolkit/TListBox.h"
#include "toolkit/TmxLinkLabel.h"

namespace tovrin {
namespace {

using platform::Point;
using platform::headless::HeadlessPlatform;

// A small window: a background, two overlapping buttons, a hidden box, a link, and a
// native list with a drawn box created after it. No frame: client = outer.
class TestForm : public TForm {
public:
    // Rectangles are (left, top, width, height): button spans x 10..29 and over x 25..44, so x
    // 25..29 lies in both; afterList lies wholly inside list; back leaves x 180..199 uncovered,
    // where a press reaches the form itself.
    explicit TestForm(HeadlessPlatform& p) : TForm(p) {
        BorderStyle = bsNone;
        ClientWidth = 200;
        ClientHeight = 100;
        back.SetBounds(0, 0, 180, 100);
        button.SetBounds(10, 10, 20, 20);
        over.SetBounds(25, 10, 20, 20);
        hidden.SetBounds(150, 50, 20, 20);
        hidden.SetVisible(false);
        link.SetBounds(100, 80, 30, 10);
        link.Link = "https://example.org/";
        link.Cursor = crHandPoint;
        list.SetBounds(60, 0, 40, 40);
        afterList.SetBounds(70, 10, 10, 10);
        // Every control gets the same logging handlers, so each log entry begins with the name of
        // the control that received the event; the form's own handlers below log under the name
        // "form".
        for (TControl* c : Controls()) Record(*c);
        OnMouseDown = [this](TObject&, TMouseButton b, int x, int y) { Log("form", "down", b, x, y); };
        OnMouseUp = [this](TObject&, TMouseButton b, int x, int y) { Log("form", "up", b, x, y); };
        button.Cursor = crHandPoint;
    }

    void Record(TControl& c) {
        // Coordinates reach these handlers relative to the control's top-left corner: a press at
        // form point (15,15) on button, which starts at (10,10), is logged as 5,5.
        c.OnMouseDown = [this, &c](TObject&, TMouseButton b, int x, int y) { Log(c.Name(), "down", b, x, y); };
        c.OnMouseMove = [this, &c](TObject&, int x, int y) { log.push_back(c.Name() + " move " + Pos(x, y)); };
        c.OnMouseUp = [this, &c](TObject&, TMouseButton b, int x, int y) { Log(c.Name(), "up", b, x, y); };
        c.OnClick = [this, &c](TObject&) { log.push_back(c.Name() + " click"); };
    }
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // Entries read "who what button x,y"; any button other than left or right is written as M.
    void Log(const std::string& who, const char* what, TMouseButton b, int x, int y) {
        log.push_back(who + " " + what + (b == mbLeft ? " L " : b == mbRight ? " R " : " M ") + Pos(x, y));
    }

    TImage back{*this, "back"};
    TImage button{*this, "button"};
    TImage over{*this, "over"};
    TImage hidden{*this, "hidden"};
    TmxLinkLabel link{*this, "link"};
    TListBox list{*this, "list"};
    TImage afterList{*this, "afterList"};
    std::vector<std::string> log;
};

class FormInputTest : public testing::Test {
public:
    FormInputTest() {
        form.NotifyLoaded();
        // Moves the window's outer rectangle off the screen origin; with no frame, a point's
        // screen position then differs from its client position by (300,200), so the two cannot be
        // confused.
        platform.window->outer.left = 300;
        platform.window->outer.top = 200;
    }

    platform::WindowEvents& events() { return platform.window->events; }
    test::Mouse mouse() { return test::Mouse(*platform.window); }
    void down(Point p, TMouseButton b = mbLeft, int clicks = 1) { mouse().down(p, b, clicks); }
    void move(Point p) { mouse().move(p); }
    void up(Point p, TMouseButton b = mbLeft) { mouse().up(p, b); }

    // The platform is declared before the form, so it is built first and destroyed after the form
    // that was constructed from it.
    HeadlessPlatform platform;
    TestForm form{platform};
};

TEST_F(FormInputTest, PressGoesToTopmostVisibleControlNativeChildrenAboveAll) {
    struct Case {
        Point at;
        const char* owner;
    } cases[] = {
        {{15, 15}, "button"},                       // button over the background
        {{27, 15}, "over"},                         // the later of two overlapping boxes
        {{5, 5}, "back"},     {{155, 55}, "back"},  // a hidden box lets the press through
        {{190, 50}, "form"},                        // no control: the form's own surface
        {{75, 15}, "list"},                         // the native list, even over a later drawn box
    };
    // Each case starts from an empty log and releases where it pressed, so no capture is left over
    // for the next case.
    for (const Case& c : cases) {
        form.log.clear();
        down(c.at);
        up(c.at);
        SCOPED_TRACE(TestForm::Pos(c.at.x, c.at.y));
        ASSERT_FALSE(form.log.empty());
        // The owner is the first word of the first entry; (155,55) lands on back because hidden is
        // invisible, and (190,50) is right of back's last column 179.
        EXPECT_EQ(form.log.front().substr(0, form.log.front().find(' ')), c.owner);
    }
}

TEST_F(FormInputTest, PressedControlKeepsTheMouseUntilReleaseEvenOutsideTheWindow) {
    // Worked numbers: button starts at (10,10), so (-40,300) is logged as -50,290 and (27,15) as
    // 17,5, even though (27,15) is also inside over.
    down({15, 15});
    EXPECT_TRUE(platform.window->captured);
    move({-40, 300});
    move({27, 15});  // over another control: still the pressed one's
    up({-40, 300});
    EXPECT_FALSE(platform.window->captured);
    EXPECT_EQ(form.log, (std::vector<std::string>{"button down L 5,5", "button move -50,290", "button move 17,5",
                                                  "button up L -50,290"}));
    form.log.clear();
    // After the release nothing holds the mouse, so the same point now goes to over, which starts
    // at (25,10): 2,5.
    move({27, 15});
    EXPECT_EQ(form.log, std::vector<std::string>{"over move 2,5"});
}

TEST_F(FormInputTest, OtherButtonsDoNotEndTheCaptureOfTheLeftOne) {
    // The left press on back takes the capture; the right press at (15,15) is logged by back as
    // 15,15 because back starts at the origin. The click is logged before the left release.
    down({5, 5});
    down({15, 15}, mbRight);  // goes to the control that has the mouse
    up({15, 15}, mbRight);
    EXPECT_TRUE(platform.window->captured);
    move({15, 16});
    up({15, 16});
    EXPECT_FALSE(platform.window->captured);
    EXPECT_EQ(form.log, (std::vector<std::string>{"back down L 5,5", "back down R 15,15", "back up R 15,15",
                                                  "back move 15,16", "back click", "back up L 15,16"}));
}

TEST_F(FormInputTest, CaptureLostReportsALeftReleaseOutsideTheControl) {
    // A lost capture makes the control holding the mouse receive a left release at -1,-1, relative
    // to itself, so the point is outside it.
    down({15, 15});
    events().captureLost();
    EXPECT_FALSE(platform.window->captured);
    EXPECT_EQ(form.log, (std::vector<std::string>{"button down L 5,5", "button up L -1,-1"}));
    form.log.clear();
    events().captureLost();  // nothing held: nothing to report
    up({15, 15});            // its press was cancelled: no click
    EXPECT_EQ(form.log, std::vector<std::string>{"button up L 5,5"});
}

// Only "button click" entries are counted, so the click back gets in the drag case does not count.
TEST_F(FormInputTest, ButtonClicksOnlyWhenPressedAndReleasedOnItOncePerDoubleClick) {
    struct Case {
        const char* name;
        std::function<void(FormInputTest&)> input;
        int clicks;
    } cases[] = {
        {"press and release on it",
         [](FormInputTest& t) {
             t.down({15, 15});
             t.up({16, 16});
         },
         1},
        {"release elsewhere",
         [](FormInputTest& t) {
             t.down({15, 15});
             t.up({50, 50});
         },
         0},
        {"moved off and back",
         [](FormInputTest& t) {
             // The click depends only on where the press and the release happen; leaving the
             // control in between does not cancel it.
             t.down({15, 15});
             t.move({90, 90});
             t.up({15, 15});
         },
         1},
        {"double click",
         [](FormInputTest& t) {
             t.down({15, 15});
             t.up({15, 15});
             // The second press carries a click count of 2; across both presses only one click is
             // expected.
             t.down({15, 15}, mbLeft, 2);
             t.up({15, 15});
         },
         1},
        {"drag from the background ends on it",
         [](FormInputTest& t) {
             t.down({5, 5});
             t.move({15, 15});
             t.up({15, 15});
         },
         0},
        {"right button",
         [](FormInputTest& t) {
             t.down({15, 15}, mbRight);
             t.up({15, 15}, mbRight);
         },
         0},
    };
    for (const Case& c : cases) {
        form.log.clear();
        c.input(*this);
        EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "button click"), c.clicks) << c.name;
    }
}

TEST_F(FormInputTest, LinkTurnsToLinkFontUnderThePointerAndOpensOnClick) {
    // (110,85) lies inside link at (100,80) with size 30 by 10; the hand cursor comes from the
    // Cursor set in the form's constructor.
    move({110, 85});
    EXPECT_TRUE(form.link.Hovered());
    EXPECT_EQ(platform.window->cursor, crHandPoint);
    move({5, 5});
    EXPECT_FALSE(form.link.Hovered());
    EXPECT_EQ(platform.window->cursor, crArrow);
    move({110, 85});
    // Leaving the window ends the hover without a move onto another control.
    events().mouseLeave();
    EXPECT_FALSE(form.link.Hovered());

    down({110, 85});
    up({110, 85});
    EXPECT_EQ(platform.shellOpens, std::vector<std::string>{"https://example.org/"});
}

// The pointer may arrive without moving on the surface: straight from the native list,
// or with the window appearing under it. Entering is no move: nothing is dragged.
TEST_F(FormInputTest, EnteringOntoTheLinkLightsItAndSetsItsCursorWithoutAMove) {
    events().mouseEnter({110, 85}, mouse().screen({110, 85}));
    EXPECT_TRUE(form.link.Hovered());
    EXPECT_EQ(platform.window->cursor, crHandPoint);
    events().mouseEnter({5, 5}, mouse().screen({5, 5}));
    EXPECT_FALSE(form.link.Hovered());
    EXPECT_EQ(platform.window->cursor, crArrow);
    // The streamed message is built only when the expectation fails, so front() is read only when
    // the log is not empty.
    EXPECT_TRUE(form.log.empty()) << form.log.front();
}

TEST_F(FormInputTest, FailureInAHandlerGivesUpTheCaptureAndGoesToOnException) {
    std::vector<std::string> failures;
    form.OnException = [&](const std::exception& e) { failures.push_back(e.what()); };
    // Replacing button's down handler means no "button down" entry is logged; the only entry is
    // the release that ends the capture.
    form.button.OnMouseDown = [](TObject&, TMouseButton, int, int) { throw std::runtime_error("boom"); };
    down({15, 15});
    EXPECT_EQ(failures, std::vector<std::string>{"boom"});
    EXPECT_FALSE(platform.window->captured);
    EXPECT_EQ(form.log, std::vector<std::string>{"button up L -1,-1"});
}

TEST_F(FormInputTest, WithoutOnExceptionAFailureShowsTheErrorBox) {
    // The taskbar title becomes the error box's caption and the exception's what() becomes its
    // text.
    form.SetTaskbarTitle("Tovrin");
    form.button.OnClick = [](TObject&) { throw std::runtime_error("bad value"); };
    down({15, 15});
    up({15, 15});
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Tovrin");
    EXPECT_EQ(platform.boxes[0].text, "bad value");
}

}  // namespace
}  // namespace tovrin
