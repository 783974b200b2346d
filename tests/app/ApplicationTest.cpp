// The application object against the in-memory platform: start-up order, the guard,
// failures in the creation handler and during construction, boxes and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

#include "app/TApplication.h"
#include "config/Errors.h"
#include "config/MenuConfig.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/RasterCanvas.h"
#include "support/TempFolder.h"
#include "toolkit/TControl.h"
#include "toolkit/TmxOneInstance.h"

namespace tovrin {
namespace {

using platform::headless::HeadlessPlatform;
using Box = HeadlessPlatform::Box;
using testing::ElementsAre;

// A form with the guard on it; what its construction and creation handler do is set
// per test, since the application constructs it from the platform alone.
class ProbeForm : public TForm {
public:
    // Hook run inside the constructor, after the guard is registered, so a throw from it fails the
    // form mid-construction. It is static because the application builds the form from the
    // platform alone and no hook can be passed in; being shared across tests, the fixture clears
    // it before and after each one.
    static inline std::function<void(ProbeForm&)> whileConstructing;
    // Hook run from the creation handler, after "FormCreate" is logged; a throw from it leaves the
    // handler at that point.
    static inline std::function<void(ProbeForm&)> formCreate;

    // The guard member is already built when the body runs, because members are initialised before
    // the constructor body, so AddComponent gets a complete object.
    explicit ProbeForm(platform::Platform& platform) : TForm(platform) {
        AddComponent(&mxOneInstance1);
        if (whileConstructing) whileConstructing(*this);
        // The handler logs "FormCreate" before calling the hook, so the event list shows the
        // handler started even when the hook throws.
        OnCreate = [this] {
            // Platform() is the HeadlessPlatform the fixture gives the application, so this
            // downcast holds wherever ProbeForm is built here.
            static_cast<HeadlessPlatform&>(Platform()).events.push_back("FormCreate");
            if (formCreate) formCreate(*this);
        };
    }

    // The form is the guard's owner, so the guard works with that form.
    TmxOneInstance mxOneInstance1{*this};
};

// Each test gets a fresh platform and application, so recorded events, boxes and markers never
// carry over from another test.
class ApplicationTest : public testing::Test {
protected:
    // The executable's name gives the title "Autorun" that the captions and the instance marker
    // below expect.
    ApplicationTest() {
        headless.exePath = "/media/disc/AUTORUN.EXE";
        ProbeForm::whileConstructing = nullptr;
        ProbeForm::formCreate = nullptr;
    }
    // The hooks capture the test's locals by reference, so they are cleared before those locals go
    // out of scope.
    ~ApplicationTest() override {
        ProbeForm::whileConstructing = nullptr;
        ProbeForm::formCreate = nullptr;
    }

    // Same order as the program's own start: Initialize, then CreateForm, then Run, whose exit
    // code is returned.
    int StartAndRun() {
        app.Initialize();
        app.CreateForm(form);
        return app.Run();
    }

    // Declared before app, so it is built first and destroyed last, and the reference app holds
    // stays valid.
    HeadlessPlatform headless;
    TApplication app{headless};
    // Set by CreateForm; it stays nullptr when constructing the form fails.
    ProbeForm* form = nullptr;
};

// The window exists before the marker is taken under its title, the marker comes before the
// creation handler, showing comes after that handler, and the marker is released only after the
// loop.
TEST_F(ApplicationTest, FirstInstanceChecksBeforeTheCreationHandlerThenShowsAndRuns) {
    app.Initialize();
    app.CreateForm(form);
    EXPECT_EQ(headless.window->title, "Autorun");
    EXPECT_EQ(headless.window->icon.width, 32);  // the program icon
    EXPECT_EQ(headless.window->icon.height, 32);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_THAT(headless.events, ElementsAre("window created", "instance marker: Autorun", "FormCreate", "window shown",
                                             "loop run", "instance marker released"));
    EXPECT_TRUE(headless.comeForwardRequests.empty());
    EXPECT_TRUE(headless.boxes.empty());
}

// CreateForm alone, with no Initialize and no Run, already runs the guard's check and takes the
// marker.
TEST_F(ApplicationTest, CreateFormSetsTheReferenceAndMakesTheMainForm) {
    app.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(app.MainForm(), form);
    EXPECT_TRUE(form->mxOneInstance1.Checked());
    EXPECT_TRUE(form->mxOneInstance1.HoldsMarker());
}

// A taken marker stands for an earlier instance. The quit is already pending inside the handler,
// yet the handler still runs to its end: both its message box and the box for its exception
// appear.
TEST_F(ApplicationTest, LaterInstanceAsksTheEarlierForwardQuitsYetRunsItsHandlerInFull) {
    headless.markerTaken = true;
    bool quitPendingInHandler = false;
    bool holdsMarkerInHandler = true;
    ProbeForm::formCreate = [&](ProbeForm& f) {
        quitPendingInHandler = headless.quitPending();
        holdsMarkerInHandler = f.mxOneInstance1.HoldsMarker();
        f.ShowMessage("Configuration file do`s not present");
        throw EInvalidGraphic("Bitmap image is not valid");
    };
    EXPECT_EQ(StartAndRun(), 0);
    EXPECT_THAT(headless.comeForwardRequests, ElementsAre("Autorun"));
    EXPECT_TRUE(quitPendingInHandler);
    // Both boxes of the handler close at once on the pending quit.
    EXPECT_THAT(headless.boxes,
                ElementsAre(Box{Box::Kind::Notice, "Autorun", "Configuration file do`s not present", true},
                            Box{Box::Kind::Error, "Autorun", "Bitmap image is not valid.", true}));
    // Read inside the handler, because the form no longer exists after Run; false because another
    // instance already holds the marker.
    EXPECT_FALSE(holdsMarkerInHandler);  // the form is gone once Run returns
    // The loop still runs and picks up the pending quit, and Run returns 0.
    EXPECT_TRUE(headless.loopRan);
    EXPECT_FALSE(headless.quitPending());  // the loop took it
}

// The throw ends the handler, so "title" is never added. The error box comes between "FormCreate"
// and "window shown", and its last field is false because no quit is pending.
TEST_F(ApplicationTest, FailureInTheCreationHandlerIsShownAndTheWindowStillComesUp) {
    std::vector<std::string> applied;
    ProbeForm::formCreate = [&](ProbeForm&) {
        applied.push_back("pictures");
        throw EConvertError("'12px' is not a valid integer value");
        applied.push_back("title");
    };
    EXPECT_EQ(StartAndRun(), 0);
    EXPECT_THAT(applied, ElementsAre("pictures"));
    EXPECT_THAT(headless.boxes,
                ElementsAre(Box{Box::Kind::Error, "Autorun", "'12px' is not a valid integer value.", false}));
    EXPECT_THAT(headless.events, ElementsAre("window created", "instance marker: Autorun", "FormCreate",
                                             "error box: '12px' is not a valid integer value.", "window shown",
                                             "loop run", "instance marker released"));
}

// Three boxes in all: one from the handler's bad_alloc, one from the click's bad_array_new_length
// (a kind of bad_alloc), and one from the first paint. The second repaint no longer calls Paint.
TEST_F(ApplicationTest, RunningOutOfMemoryAnywhereInAHandlerEndsInTheErrorBoxAndTheProgramGoesOn) {
    // A control whose painting and clicking run out of memory.
    struct Hungry : TControl {
        using TControl::TControl;
        // Counts each call before throwing, so the test can show the control is not painted again.
        void Paint(platform::Canvas&) override {
            ++paints;
            throw std::bad_alloc();
        }
        int paints = 0;
    };
    std::unique_ptr<Hungry> hungry;
    ProbeForm::formCreate = [&](ProbeForm& f) {
        // The form is the parent. The point (20, 20) lies inside these bounds whether the last two
        // numbers are a size or a far corner.
        hungry = std::make_unique<Hungry>(f, "Hungry");
        hungry->SetBounds(10, 10, 50, 50);
        hungry->OnClick = [](TObject&) { throw std::bad_array_new_length(); };
        throw std::bad_alloc();
    };
    app.Initialize();
    app.CreateForm(form);
    // A press and release at one point inside the control make a click, which reaches OnClick.
    headless.window->events.mouseDown(platform::MouseButton::Left, {20, 20}, {20, 20}, 1);
    headless.window->events.mouseUp(platform::MouseButton::Left, {20, 20}, {20, 20});
    platform::Raster raster(100, 100);
    platform::headless::RasterCanvas canvas(raster);
    // Two repaints: the second one must pass over the failed control.
    for (int repaint = 0; repaint < 2; ++repaint) headless.window->events.paint(canvas, {0, 0, 100, 100});
    const Box outOfMemory{Box::Kind::Error, "Autorun", "Out of memory.", false};
    EXPECT_THAT(headless.boxes, ElementsAre(outOfMemory, outOfMemory, outOfMemory));
    EXPECT_EQ(hungry->paints, 1);  // left out once it failed: its box does not come back
    // Run ends the form, so the control is destroyed first while its parent still exists.
    hungry.reset();                // a control goes before its form, which Run ends
    EXPECT_EQ(app.Run(), 0);
}

// With the first box failing, HandleException shows one fixed "Out of memory." box in place of the
// converted message; only that box is recorded.
TEST_F(ApplicationTest, AnErrorBoxThatRunsOutOfMemoryIsShownAgainInWordsThatNeedNone) {
    app.CreateForm(form);
    headless.failNextBoxes = 1;
    app.HandleException(EConvertError("'x' is not a valid integer value"));
    EXPECT_THAT(headless.boxes, ElementsAre(Box{Box::Kind::Error, "Autorun", "Out of memory.", false}));
}

// A throw during construction leaves form nullptr. Run returns 1 after a last-resort box captioned
// "Application Error", whose module is the executable's file name and whose address is 00000000.
// The loop never runs.
TEST_F(ApplicationTest, FailureWhileConstructingEndsWithTheLastResortReportAndExitCode1) {
    ProbeForm::whileConstructing = [](ProbeForm&) { throw EFOpenError("Cannot open file \"/media/disc/1.bmp\""); };
    EXPECT_EQ(StartAndRun(), 1);
    EXPECT_EQ(form, nullptr);
    EXPECT_THAT(headless.boxes, ElementsAre(Box{Box::Kind::LastResort, "Application Error",
                                                "Exception EFOpenError in module AUTORUN.EXE at 00000000.\r\n"
                                                "Cannot open file \"/media/disc/1.bmp\".\r\n",
                                                false}));
    EXPECT_FALSE(headless.loopRan);
    // The window may never have been created, so it is tested for null before shown is read.
    EXPECT_FALSE(headless.window && headless.window->shown);
}

// Without a display, start-up ends like a failed construction: one last-resort box, exit code 1
// and no loop.
TEST_F(ApplicationTest, NoDisplayEndsWithTheLastResortReport) {
    headless.hasDisplay = false;
    EXPECT_EQ(StartAndRun(), 1);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].kind, Box::Kind::LastResort);
    EXPECT_THAT(headless.boxes[0].text, testing::HasSubstr("Cannot open the display"));
    EXPECT_FALSE(headless.loopRan);
}

// A throw from Loaded, which runs after construction while the form's components finish loading,
// also leaves the reference nullptr and makes Run return 1. The report uses the exception's type
// name, here std::runtime_error.
TEST_F(ApplicationTest, FailureWhileComponentsFinishLoadingIsALastResortToo) {
    struct Failing : TComponent {
        void Loaded() override { throw std::runtime_error("no page view"); }
    };
    // Static because a local class may not use the enclosing function's automatic variables; the
    // form's constructor below refers to it.
    static Failing failing;
    struct FormWithFailingComponent : TForm {
        explicit FormWithFailingComponent(platform::Platform& p) : TForm(p) { AddComponent(&failing); }
    };
    FormWithFailingComponent* broken = nullptr;
    app.CreateForm(broken);
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(app.Run(), 1);
    ASSERT_EQ(headless.boxes.size(), 1u);
    EXPECT_EQ(headless.boxes[0].text,
              "Exception std::runtime_error in module AUTORUN.EXE at 00000000.\r\nno page view.\r\n");
}

// Close only sets the pending quit, which Run's loop takes, so Run returns 0 and the quit is no
// longer pending.
TEST_F(ApplicationTest, ClosingTheFormRequestsTheQuitAndNothingMore) {
    app.CreateForm(form);
    form->Close();
    EXPECT_TRUE(headless.quitPending());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(headless.quitPending());
}

// The second call finds the window already iconified and does not iconify it again, so the count
// stays at 1.
TEST_F(ApplicationTest, MinimizeIconifiesOnceAndNothingWhenAlreadyMinimised) {
    app.CreateForm(form);
    form->MinimizeApplication();
    app.Minimize();
    EXPECT_EQ(headless.window->iconifyCount, 1);
    EXPECT_TRUE(headless.window->iconified());
}

// The first instance holds the marker, so exactly one handler is registered. It raises a shown
// window; if the window is iconified it restores it without raising, so raiseCount stays at 1.
TEST_F(ApplicationTest, EarlierInstanceComesForwardOnRequest) {
    app.CreateForm(form);
    ASSERT_EQ(headless.bringForwardHandlers.size(), 1u);
    form->Show();  // as Run shows it
    headless.bringForwardHandlers[0]();
    EXPECT_EQ(headless.window->raiseCount, 1);  // open: raised
    headless.window->iconify();
    headless.bringForwardHandlers[0]();
    EXPECT_FALSE(headless.window->iconified());  // minimised: restored
    EXPECT_EQ(headless.window->raiseCount, 1);
}

// The rule these cases show: a full stop is added only when the last byte comes after '.' in byte
// order. So ')', ',', ' ', '!' and '.' itself stay as they are, while '?', '/', a digit or a
// multibyte letter get one; an empty message stays empty.
TEST_F(ApplicationTest, ErrorBoxAddsAFullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        std::string message, shown;
    };
    const Case cases[] = {
        {"'12px' is not a valid integer value", "'12px' is not a valid integer value."},
        {"Unknown picture file extension (.gif)", "Unknown picture file extension (.gif)"},
        {"", ""},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"a, b,", "a, b,"},
        {"trailing space ", "trailing space "},
        {"Why?", "Why?."},
        {"folder/", "folder/."},
        {"code 7", "code 7."},
        {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const Case& c : cases) {
        // Cleared on each pass, so boxes[0] is always the box for this case.
        headless.boxes.clear();
        app.HandleException(Exception(c.message));
        ASSERT_EQ(headless.boxes.size(), 1u);
        EXPECT_EQ(headless.boxes[0].text, c.shown) << c.message;
        EXPECT_EQ(headless.boxes[0].caption, "Autorun");
        EXPECT_EQ(headless.boxes[0].kind, Box::Kind::Error);
    }
}

// The trailing "." is removed in the title because the title uses the canonical path. The config
// file is read from the disc folder, and the marker is named with the full title.
TEST_F(ApplicationTest, ADiscFolderIsServedUnderATitleOfItsOwn) {
    test::TempFolder disc;
    headless.args = {disc.folder() + "."};
    app.Initialize();
    app.CreateForm(form);
    const std::string title = "Autorun - " + std::filesystem::canonical(disc.path()).string();
    EXPECT_EQ(ConfigFilePath(headless), disc.folder() + "Vq_Auto.ini");
    EXPECT_EQ(app.Title(), title);
    EXPECT_EQ(headless.window->title, title);
    EXPECT_THAT(headless.markersCreated, ElementsAre(title));
    EXPECT_EQ(app.Run(), 0);
}

// Both a missing folder and an unknown option give one error box captioned with the program's
// name, exit code 2, no window and no marker. Each start uses a fresh platform; the fixture's form
// pointer is never set.
TEST_F(ApplicationTest, AWrongStartIsShownAndEndsWithoutAWindow) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/no/such/disc"}, {"--x"}}) {
        HeadlessPlatform platform;
        platform.exePath = "/usr/bin/tovrin";
        platform.args = args;
        TApplication application(platform);
        application.Initialize();
        application.CreateForm(form);
        EXPECT_EQ(application.Run(), 2);
        ASSERT_EQ(platform.boxes.size(), 1u);
        EXPECT_EQ(platform.boxes[0].kind, Box::Kind::Error);
        EXPECT_EQ(platform.boxes[0].caption, "tovrin");
        EXPECT_EQ(platform.window, nullptr);
        EXPECT_TRUE(platform.markersCreated.empty());
    }
    EXPECT_EQ(form, nullptr);
}

// With --choose the chooser is asked first. A chosen folder is served, Cancelled ends with exit
// code 0 and no window, and NoChooser falls back to the executable's folder. No box appears in any
// case.
TEST_F(ApplicationTest, TheChoosersAnswerDecidesTheStart) {
    using Outcome = platform::FolderChoice::Outcome;
    test::TempFolder disc;
    struct Case {
        platform::FolderChoice answer;
        int exitCode;
        std::string folder;  // served; empty: no window
    };
    const Case cases[] = {
        {{Outcome::Chosen, disc.folder()}, 0, disc.folder()},
        {{Outcome::Cancelled, {}}, 0, ""},
        {{Outcome::NoChooser, {}}, 0, "/media/disc/"},  // as without an argument
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform;
        platform.exePath = "/media/disc/AUTORUN.EXE";
        platform.args = {"--choose"};
        platform.folderChoice = c.answer;
        TApplication application(platform);
        application.Initialize();
        application.CreateForm(form);
        EXPECT_EQ(application.Run(), c.exitCode);
        EXPECT_EQ(platform.events.front(), "folder chooser: Choose a disc folder");
        EXPECT_TRUE(platform.boxes.empty());
        // A window exists exactly when a folder is served.
        EXPECT_EQ(platform.window != nullptr, !c.folder.empty());
        if (!c.folder.empty()) {
            EXPECT_EQ(ConfigFilePath(platform), c.folder + "Vq_Auto.ini");
        }
    }
}

}  // namespace
}  // namespace tovrin
