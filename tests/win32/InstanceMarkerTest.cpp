// The named-mutex instance marker: one holder per title, whatever the title is called,
// even a name the object namespace uses for its own links.
#include <gtest/gtest.h>

#include "platform/win32/Win32Platform.h"

namespace {

using tovrin::platform::MarkerResult;
using Found = MarkerResult::Found;

TEST(Win32InstanceMarker, OneHolderPerTitleEvenForTheNamespacesOwnNames) {
    tovrin::platform::win32::Win32Platform platform;
    for (const char* title : {"Global", "Local", "Session", "BaseNamedObjects", "Menu", "disc\\Menu"}) {
        SCOPED_TRACE(title);
        MarkerResult first = platform.createInstanceMarker(title, [] {});
        ASSERT_EQ(first.found, Found::Ours) << first.reason;
        EXPECT_EQ(platform.createInstanceMarker(title, [] {}).found, Found::AnotherInstance);
        first.marker.reset();  // its process ended
        EXPECT_EQ(platform.createInstanceMarker(title, [] {}).found, Found::Ours);
    }
}

}  // namespace
