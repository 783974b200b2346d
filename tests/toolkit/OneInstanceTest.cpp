// The single-instance guard: what it does with each thing the platform finds, and its
// settings when another instance holds the marker.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "toolkit/TmxOneInstance.h"

namespace tovrin {
namespace {

using platform::headless::HeadlessPlatform;

// Each case uses a fresh platform, form and guard; the platform's fields tell the guard whether
// the marker is free, taken by another instance or cannot be used.
TEST(OneInstance, WhatTheMarkerIsFoundToBeDecidesWhetherTheProgramGoesOn) {
    struct Case {
        const char* name;
        bool taken;
        std::string unavailable;
        bool holds, quits;
        size_t comeForwardRequests;
        std::string said;  // on standard error
    };
    const Case cases[] = {
        {"ours", false, "", true, false, 0, ""},
        {"another instance", true, "", false, true, 1, ""},
        {"unavailable", false, "/tmp/tovrin-0 belongs to user 1001, not to this one", false, false, 0,
         "tovrin: running without the one-instance guard: /tmp/tovrin-0 belongs to user 1001, not to this one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlatform headless;
        // The marker's name comes from this path; the second test shows it is created as "setup".
        headless.exePath = "/disc/setup.exe";
        headless.markerTaken = c.taken;
        headless.markerUnavailable = c.unavailable;
        TForm owner(headless);
        TmxOneInstance guard(owner);
        int notified = 0;
        guard.OnInstanceExists = [&] { ++notified; };
        // Standard error is captured only across Loaded, so the expected text is exactly what the
        // guard writes while checking.
        testing::internal::CaptureStderr();
        guard.Loaded();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(guard.HoldsMarker(), c.holds);
        EXPECT_EQ(headless.quitPending(), c.quits);
        EXPECT_EQ(headless.comeForwardRequests.size(), c.comeForwardRequests);
        EXPECT_EQ(notified, c.taken ? 1 : 0);
        // A bring-forward handler is registered with the platform only when this instance holds
        // the marker; "unavailable" registers none and still lets the program go on.
        EXPECT_EQ(headless.bringForwardHandlers.size(), c.holds ? 1u : 0u);
        // No case shows a message box: the unavailable marker is reported only on standard error.
        EXPECT_TRUE(headless.boxes.empty());
    }
}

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
    // SwitchToPrevious alone decides whether a come-forward request is sent, Terminate alone
    // whether a quit is requested; a handler is called only when one is assigned.
    for (const Case& c : cases) {
        HeadlessPlatform headless;
        headless.exePath = "/disc/setup.exe";
        headless.markerTaken = true;
        TForm owner(headless);
        TmxOneInstance guard(owner);
        guard.SwitchToPrevious = c.switchToPrevious;
        guard.Terminate = c.terminate;
        int notified = 0;
        if (c.assignHandler) guard.OnInstanceExists = [&] { ++notified; };
        guard.Loaded();
        // Loaded is called twice while markersCreated records a single "setup", so the marker is
        // created and checked only on the first call.
        guard.Loaded();  // checks once only
        EXPECT_EQ(headless.markersCreated, std::vector<std::string>{"setup"});
        EXPECT_EQ(headless.comeForwardRequests.size(), c.comeForwardRequests);
        EXPECT_EQ(headless.quitPending(), c.quitRequested);
        EXPECT_EQ(notified, c.assignHandler ? 1 : 0);
        EXPECT_FALSE(guard.HoldsMarker());
        EXPECT_TRUE(guard.Checked());
    }
}

TEST(OneInstance, ARequestBeforeTheWindowIsShownRaisesTheOpenBoxAndShowsNothing) {
    HeadlessPlatform headless;
    TForm owner(headless);
    owner.ClientWidth = 100;
    owner.ClientHeight = 50;
    TmxOneInstance guard(owner);
    guard.Loaded();
    ASSERT_TRUE(guard.HoldsMarker());
    ASSERT_EQ(headless.bringForwardHandlers.size(), 1u);
    // A copy of the handler the guard gave the platform; calling it plays the part of a request
    // arriving from another instance.
    auto comeForward = headless.bringForwardHandlers[0];

    // Handle() makes the window without showing it: the request raises the open box instead, and
    // neither shows nor raises the window.
    owner.Handle();  // the window exists, as during the creation handler, but is not shown
    comeForward();
    EXPECT_FALSE(headless.window->shown);
    EXPECT_EQ(headless.window->raiseCount, 0);
    EXPECT_EQ(headless.boxRaises, 1);

    owner.Show();
    // Once the window is shown, a request raises it; after iconify a request also restores it from
    // the iconified state.
    comeForward();
    EXPECT_EQ(headless.window->raiseCount, 1);
    headless.window->iconify();
    comeForward();
    EXPECT_FALSE(headless.window->iconified());
}

}  // namespace
}  // namespace tovrin
