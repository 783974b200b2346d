// What a screen reader sees of the main window: the run, close and minimise buttons,
// the credit link and the title label at their boxes, decoration and hidden boxes
// left out, and default actions that do what a click does.
#include <gtest/gtest.h>

#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::AccessibleItem;
using platform::AccessibleRole;
using platform::Rect;

// The title text holds a doubled ampersand and an accelerator ampersand, which the label test
// expects read as "Garden & Tools". [files] gives key -1 to nothing.sh and key 1 to setup.sh: Run
// with no row selected opens nothing.sh, and with row 1 selected opens setup.sh.
const std::string kSetUp =
    "[img]\nmin=skin\\min\nopen=skin\\run\n"
    "[cd title]\ntext=Garden && &Tools\ncolor=0\nsize=8\ntop=40\nleft=109\n"
    "[menu font]\nback=0\ncolor=0\nsize=8\n"
    "[menu]\na=Read me\nb=Install\n"
    "[files]\n-1=nothing.sh\n1=setup.sh\n";

class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest() {
        disc.writeMenu(kSetUp);
        disc.start();
        form().OnClose = [this] { ++closes; };
        form().OnMinimize = [this] { ++minimises; };
        disc.window().snapshot();  // the title fits its box to its text when painted
    }
    TForm1& form() { return *disc.form; }
    platform::WindowEvents& events() { return disc.window().events; }
    std::vector<AccessibleItem> items() { return events().accessibleItems(); }
    // The pointer points into a static vector that is refilled on every call, so it is valid only
    // until the next find; callers take its id at once.
    const AccessibleItem* find(const std::string& name) {
        static std::vector<AccessibleItem> kept;
        kept = items();
        for (const auto& item : kept)
            if (item.name == name) return &item;
        return nullptr;
    }

    test::Disc disc;
    int closes = 0;
    int minimises = 0;
};

TEST_F(AccessibilityTest, ButtonsLinkAndTitleInReadingOrderAtTheirBoxesAndNothingElse) {
    const Rect title = form().Label1.BoundsRect();
    ASSERT_GT(title.width, 3);
    struct Expected {
        AccessibleRole role;
        std::string name;
        Rect bounds;
        bool action;
    };
    // Expected reading order: minimise, close, title, run, link. Button boxes are fixed numbers,
    // while the title and link boxes come from their controls.
    const std::vector<Expected> expected{
        {AccessibleRole::PushButton, "Minimize", {584, 5, 20, 20}, true},
        {AccessibleRole::PushButton, "Close", {607, 5, 20, 20}, true},
        {AccessibleRole::Label, "Garden & Tools", title, false},
        {AccessibleRole::PushButton, "Run", {505, 432, 105, 30}, true},
        {AccessibleRole::Link, "Tovrin", form().mxLinkLabel1.BoundsRect(), true},
    };
    const auto got = items();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(got[i].role, expected[i].role);
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].bounds, expected[i].bounds);
        EXPECT_EQ(got[i].hasAction, expected[i].action);
    }
    // The link's description is the address that its action opens.
    EXPECT_EQ(got[4].description, TOVRIN_HOME_PAGE);
    // The menu list is not among the items but carries its own accessible name.
    EXPECT_EQ(disc.window().list->accessibleName, "Menu");
}

TEST_F(AccessibilityTest, ActionsDoWhatAClickDoes) {
    auto act = [&](const std::string& name) {
        const AccessibleItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        events().accessibleAction(item->id);
    };
    act("Run");  // nothing selected: key -1, as for a click
    disc.window().list->userSelects(1);
    act("Run");
    act("Tovrin");
    // Shell opens are recorded in the order of the actions: both Run actions, then the link.
    EXPECT_EQ(disc.shellOpens(),
              (std::vector<std::string>{disc.path("nothing.sh"), disc.path("setup.sh"), TOVRIN_HOME_PAGE}));
    act("Minimize");
    act("Close");
    // Each window button's action fires its handler exactly once.
    EXPECT_EQ(minimises, 1);
    EXPECT_EQ(closes, 1);

    // A label, a negative id and an id past the end each do nothing: no fourth shell open and no
    // message box.
    const int label = find("Garden & Tools")->id;
    events().accessibleAction(label);  // a label has no action
    events().accessibleAction(-1);
    events().accessibleAction(1000);
    EXPECT_EQ(disc.platform.shellOpens.size(), 3u);
    EXPECT_TRUE(disc.platform.boxes.empty());
}

TEST_F(AccessibilityTest, HiddenBoxesAreLeftOutAndTheirStaleActionsDoNothing) {
    const int run = find("Run")->id;
    // The change counter is taken first so that hiding Run can be seen to raise it.
    const int changes = disc.window().accessibilityChanges;
    form().Image9.SetVisible(false);
    EXPECT_GT(disc.window().accessibilityChanges, changes) << "a screen reader must look again";
    EXPECT_EQ(find("Run"), nullptr);
    // The id was valid before the box was hidden, and acting on it now opens nothing.
    events().accessibleAction(run);
    EXPECT_TRUE(disc.platform.shellOpens.empty());
}

TEST_F(AccessibilityTest, ANewCaptionIsReadAndAnEmptyOneLeavesTheLabelOut) {
    int changes = disc.window().accessibilityChanges;
    // "&&" shows as one ampersand, so the label is found under "&".
    form().Label1.SetCaption("&&");
    EXPECT_GT(disc.window().accessibilityChanges, changes);
    EXPECT_NE(find("&"), nullptr);
    form().Label1.SetCaption("");
    EXPECT_EQ(find(""), nullptr);
    // A lone "&" is only an accelerator mark with no text, so the label stays out and Minimize,
    // Close, Run and Tovrin remain.
    form().Label1.SetCaption("&");
    EXPECT_EQ(items().size(), 4u) << "the buttons and the link";
}

// With min and open empty, their buttons are hidden and absent, leaving only Close and the link.
TEST(AccessibilityEmptyMenuTest, EmptyMinAndOpenAreNotThere) {
    test::Disc disc;
    disc.writeMenu("[img]\nmin=\nopen=\n");
    disc.start();
    std::vector<std::string> names;
    for (const auto& item : disc.window().events.accessibleItems()) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Close", "Tovrin"}));
}

}  // namespace
}  // namespace tovrin
