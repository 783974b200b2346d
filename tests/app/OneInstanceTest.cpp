// The single-instance guard's settings when another instance holds the marker.
#include <gtest/gtest.h>

#include "app/TmxOneInstance.h"
#include "platform/fake/FakePlatform.h"

namespace tovrin {
namespace {

using platform::fake::FakePlatform;

// SwitchToPrevious decides the come-forward request and Terminate decides the quit; a handler,
// when one is assigned, is called once. The marker name "setup" comes from the executable's name,
// and the second Loaded makes no second attempt.
TEST(OneInstance, SettingsDecideWhatHappensWhenAnotherInstanceRuns) {
    struct Case {
        bool switchToPrevious, terminate, assignHandler;
        size_t comeForwardRequests;
        bool quitRequested;
    };
    const Case cases[] = {
        {true, true, false, 1, true},
        {false, true, false, 0, true},
        {true, false, false, 1, false},
        {true, true, true, 1, true},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.exePath = "/disc/setup.exe";
        fake.markerTaken = true;
        // Declared before the guard, so the owner outlives it.
        TForm owner(fake);
        TmxOneInstance guard(owner);
        guard.SwitchToPrevious = c.switchToPrevious;
        guard.Terminate = c.terminate;
        int notified = 0;
        if (c.assignHandler) guard.OnInstanceExists = [&] { ++notified; };
        guard.Loaded();
        guard.Loaded();  // checks once only
        EXPECT_EQ(fake.markersCreated, std::vector<std::string>{"setup"});
        EXPECT_EQ(fake.comeForwardRequests.size(), c.comeForwardRequests);
        EXPECT_EQ(fake.quitPending(), c.quitRequested);
        EXPECT_EQ(notified, c.assignHandler ? 1 : 0);
        EXPECT_FALSE(guard.HoldsMarker());
        EXPECT_TRUE(guard.Checked());
    }
}

// With the marker free the guard holds it. While the window exists but is not shown, a request
// raises the open box instead of the window. After Show it raises the window, and an iconified
// window is restored.
TEST(OneInstance, ARequestBeforeTheWindowIsShownRaisesTheOpenBoxAndShowsNothing) {
    FakePlatform fake;
    TForm owner(fake);
    owner.ClientWidth = 100;
    owner.ClientHeight = 50;
    TmxOneInstance guard(owner);
    guard.Loaded();
    ASSERT_TRUE(guard.HoldsMarker());
    ASSERT_EQ(fake.bringForwardHandlers.size(), 1u);
    auto comeForward = fake.bringForwardHandlers[0];

    owner.Handle();  // the window exists, as during the creation handler, but is not shown
    comeForward();
    EXPECT_FALSE(fake.window->shown);
    EXPECT_EQ(fake.window->raiseCount, 0);
    EXPECT_EQ(fake.boxRaises, 1);

    owner.Show();
    comeForward();
    EXPECT_EQ(fake.window->raiseCount, 1);
    fake.window->iconify();
    comeForward();
    EXPECT_FALSE(fake.window->iconified());
}

}  // namespace
}  // namespace tovrin
