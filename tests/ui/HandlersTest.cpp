// The menu actions: showing an entry's page, running its file, closing and
// minimising; each reads the menu file afresh at the moment of the action.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/Errors.h"
#include "config/picture/PictureFile.h"
#include "config/profile/ProfileFile.h"
#include "ui/Disc.h"

namespace tovrin {
namespace {

using platform::Point;

// Set-up values that pass, so the run and minimise buttons are there and the menu is read.
const std::string kSetUp =
    "[img]\nmin=skin\\min\nopen=skin\\run\n"
    "[cd title]\ncolor=0\nsize=8\ntop=16\nleft=109\n"
    "[menu font]\nback=0\ncolor=0\nsize=8\n";

// The four [menu] entries are keyed a to d, while [links] and [files] are keyed by list position
// from 0. Position 2 has no link and an empty file, and file 3 holds a semicolon, so the tests can
// see that a value is opened whole.
const std::string kMenu = kSetUp + R"([menu]
a=Read me
b=Install
c=Prices
d=Tools
[links]
0=pages\readme.htm
1=E:\doc.htm
3=http://example.org/page
[files]
0=readme.txt
1=setup\setup.exe /quiet
2=
3=run.sh; touch /tmp/x
)";

class HandlersTest : public testing::Test {
protected:
    // The menu is written before start so that start reads it. The close and minimise handlers are
    // swapped for counters once the form exists. The boxes are emptied afterwards, so each test
    // counts only the message boxes its own actions raise.
    HandlersTest() {
        disc.writeMenu(kMenu);
        disc.start();
        form().OnClose = [this] { ++closes; };
        form().OnMinimize = [this] { ++minimises; };
        disc.platform.boxes.clear();
    }
    TForm1& form() { return *disc.form; }
    platform::headless::HeadlessList& list() { return *disc.window().list; }
    // Gives an empty string while nothing has been navigated yet, so a test can call it at any
    // time.
    std::string lastPage() { return disc.navigations().empty() ? "" : disc.navigations().back(); }
    // Invokes Image9Click directly, with Image9 as the sender, without going through the mouse.
    void run() { form().Image9Click(form().Image9); }

    test::Disc disc;
    int closes = 0;
    int minimises = 0;
};

// Each link is joined onto the program folder with its backslashes turned to slashes:
// pages\readme.htm becomes pages/readme.htm. A position with no key yields the folder, and a web
// address gets the same folder prefix.
TEST_F(HandlersTest, SelectingAnEntryShowsThePageUnderItsPosition) {
    list().userSelects(0);
    EXPECT_EQ(lastPage(), disc.path("pages/readme.htm"));
    list().userSelects(2);  // no key: the program folder itself
    EXPECT_EQ(lastPage(), disc.path(""));
    list().userSelects(1);  // an absolute path is glued to the folder all the same
    EXPECT_EQ(lastPage(), disc.path("E:/doc.htm"));
    list().userSelects(3);
    EXPECT_TRUE(lastPage().starts_with(disc.path("") + "http:")) << lastPage();
    EXPECT_TRUE(disc.platform.boxes.empty());
}

// Three runs give two opens: position 1 keeps its argument and position 3 keeps its semicolon,
// each inside one path. Position 2's empty value opens nothing.
TEST_F(HandlersTest, RunOpensTheWholeValueAsOneFileAndNothingForAnEmptyOne) {
    list().userSelects(1);
    run();
    list().userSelects(3);
    run();
    list().userSelects(2);  // empty value
    run();
    EXPECT_EQ(disc.shellOpens(),
              (std::vector<std::string>{disc.path("setup/setup.exe /quiet"), disc.path("run.sh; touch /tmp/x")}));
    EXPECT_TRUE(disc.platform.boxes.empty());
}

// With no selection the lookup key is -1. The first run finds no such key and opens nothing. After
// the file gains -1=nothing.txt, the next run opens it, so each run reads the file anew.
TEST_F(HandlersTest, NothingSelectedLooksUpMinusOne) {
    run();
    EXPECT_TRUE(disc.shellOpens().empty());
    disc.writeMenu(kMenu + "-1=nothing.txt\n");
    run();
    EXPECT_EQ(disc.shellOpens(), std::vector<std::string>{disc.path("nothing.txt")});
    list().typesBackspace();  // type-ahead in a list: the first entry
    EXPECT_EQ(form().ListBox1.ItemIndex(), 0);
}

// The rewritten file has new links and files but no [menu] section. The next selection and run use
// the new values, while the list keeps the four entries read at start.
TEST_F(HandlersTest, EditsToLinksAndFilesTakeEffectAtTheNextAction) {
    list().userSelects(0);
    disc.writeMenu(kSetUp + "[links]\n0=pages\\new.htm\n[files]\n0=new.txt\n");
    list().userSelects(0);
    run();
    EXPECT_EQ(lastPage(), disc.path("pages/new.htm"));
    EXPECT_EQ(disc.shellOpens(), std::vector<std::string>{disc.path("new.txt")});
    EXPECT_EQ(form().ListBox1.Items().size(), 4u);  // the list stays as read at start
}

// Each of the three actions after the deletion raises one box and leaves navigations at two and
// opens at none. Close and minimise still work without the file.
TEST_F(HandlersTest, DeletedMenuFileShowsTheMessageAndChangesNothingElse) {
    list().userSelects(0);
    std::filesystem::remove(disc.path("Vq_Auto.ini"));
    list().userSelects(1);
    run();
    list().doubleClicks(list().selected);
    ASSERT_EQ(disc.platform.boxes.size(), 3u);  // the selection, the run button, the double click
    for (const auto& box : disc.platform.boxes) EXPECT_EQ(box.text, "Configuration file do`s not present");
    EXPECT_EQ(disc.navigations().size(), 2u);  // start page and the first selection
    EXPECT_TRUE(disc.shellOpens().empty());

    test::Mouse mouse = disc.mouse();
    mouse.click({617, 15});  // close
    mouse.click({594, 15});  // minimise
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(minimises, 1);
}

// Growing the file one byte past kMaxProfileFileBytes makes both the selection and the run fail.
// Each box must begin with the quoted, normalised path; rfind at position 0 returning 0 is the
// starts-with check. Shrinking back to kMenu's length drops the appended bytes, so the next
// selection navigates again and adds no box.
TEST_F(HandlersTest, AMenuFileGrownPastTheSizeLimitIsAnOpenErrorAtEveryActionUntilItShrinks) {
    const std::string menu = disc.folder.folder() + "Vq_Auto.ini";
    std::filesystem::resize_file(menu, profile::kMaxProfileFileBytes + 1);
    list().userSelects(1);
    disc.mouse().click({557, 447});  // run
    ASSERT_EQ(disc.platform.boxes.size(), 2u);
    for (const auto& box : disc.platform.boxes)
        EXPECT_EQ(box.text.rfind("Cannot open file \"" + picture::NormalisedFullPath(menu) + "\". ", 0), 0u)
            << box.text;
    EXPECT_EQ(disc.navigations().size(), 1u);  // the start page only
    EXPECT_TRUE(disc.shellOpens().empty());

    std::filesystem::resize_file(menu, kMenu.size());
    list().userSelects(0);
    EXPECT_EQ(lastPage(), disc.path("pages/readme.htm"));
    EXPECT_EQ(disc.platform.boxes.size(), 2u);
}

// One double click does both actions, in that order: the page first, then the file.
TEST_F(HandlersTest, DoubleClickOnAnEntryShowsItsPageThenRunsItsFile) {
    list().userSelects(0);
    list().doubleClicks(list().selected);
    EXPECT_EQ(lastPage(), disc.path("pages/readme.htm"));
    EXPECT_EQ(disc.shellOpens(), std::vector<std::string>{disc.path("readme.txt")});
}

// A press and release that is followed by a press with a count of 2 runs once in all, so the total
// goes from 1 to 2. A press that is dragged to (400, 447) and released there runs nothing.
TEST_F(HandlersTest, RunButtonRunsOnceForAClickOrADoubleClickAndNotWhenReleasedOff) {
    list().userSelects(0);
    test::Mouse mouse = disc.mouse();
    const Point run{557, 447};
    mouse.click(run);
    EXPECT_EQ(disc.shellOpens().size(), 1u);
    mouse.down(run);
    mouse.up(run);
    mouse.down(run, mbLeft, 2);
    mouse.up(run);
    EXPECT_EQ(disc.shellOpens().size(), 2u);
    mouse.down(run);
    mouse.move({400, 447});
    mouse.up({400, 447});
    EXPECT_EQ(disc.shellOpens().size(), 2u);
}

// The refused navigation reaches OnException exactly once. Allowing navigation again lets the next
// selection go through, so the window keeps working after the failure.
TEST_F(HandlersTest, RefusedNavigationGoesToTheErrorReportAndTheWindowStaysUsable) {
    std::vector<std::string> failures;
    form().OnException = [&](const std::exception& e) { failures.push_back(e.what()); };
    disc.window().webView->refuseNavigation = true;
    list().userSelects(0);
    ASSERT_EQ(failures.size(), 1u);
    disc.window().webView->refuseNavigation = false;
    list().userSelects(1);
    EXPECT_EQ(lastPage(), disc.path("E:/doc.htm"));
}

// The substr drops kSetUp's own [img] section, so the empty min and open values are the only ones
// read. The -1=x.txt entry means a working run button would open a file even with nothing
// selected, so an empty opens list shows that the button is gone. The press at the minimise place
// starts a drag instead of minimising.
TEST(HandlersHiddenButtonsTest, EmptyMinLeavesItsPlaceToTheTopStripAndEmptyOpenToTheBottomStrip) {
    test::Disc disc;
    disc.writeMenu("[img]\nmin=\nopen=\n" + kSetUp.substr(kSetUp.find("[cd title]")) + "[files]\n-1=x.txt\n");
    TForm1& form = disc.start();
    int minimises = 0;
    form.OnMinimize = [&] { ++minimises; };
    test::Mouse mouse = disc.mouse();
    mouse.down({594, 15});
    EXPECT_TRUE(form.Dragging);  // the top strip took the press
    mouse.up({594, 15});
    mouse.click({557, 447});
    EXPECT_EQ(minimises, 0);
    EXPECT_TRUE(disc.shellOpens().empty());
}

}  // namespace
}  // namespace tovrin
