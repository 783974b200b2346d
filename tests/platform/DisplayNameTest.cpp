// X display names: every spelling of one display comes out the same, as the X
// connection library would reach it; anything else stays as written.
#include "platform/DisplayName.h"

#include <gtest/gtest.h>

#include <utility>

namespace tovrin::platform {
namespace {

TEST(NormalisedDisplay, EverySpellingOfADisplayIsOne) {
    const std::pair<std::string, std::string> cases[] = {
        // The local server, with and without a screen, host or protocol.
        {":1", ":1"},
        {":1.0", ":1"},
        {":1.1", ":1"},
        {":01", ":1"},
        {":001.0", ":1"},
        {":10", ":10"},
        {"unix:1", ":1"},
        {"unix:1.0", ":1"},
        {"unix/:1", ":1"},
        {"unix/:01.2", ":1"},
        {"unix/box:1", ":1"},  // the unix protocol reaches the local server, whatever the host
        {": 1", ":1"},         // the number read as strtoul reads it
        {":+1", ":1"},
        // Another host: its name and the display; plain TCP is the default protocol.
        {"box:2", "box:2"},
        {"box:2.0", "box:2"},
        {"box:02.1", "box:2"},
        {"tcp/box:2", "box:2"},
        {"inet6/box:2.1", "inet6/box:2"},
        {"[::1]:3", "[::1]:3"},
        {"localhost:10.0", "localhost:10"},  // a forwarded display, not the local server's :10
        // Not display names the library takes: as written.
        {":1.", ":1."},
        {":1x", ":1x"},
        {":1.0.0", ":1.0.0"},
        {":", ":"},
        {"box", "box"},
        {"/tmp/.X11-unix/X1", "/tmp/.X11-unix/X1"},  // a socket's path: the library here takes none
        {"not a display", "not a display"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(NormalisedDisplay(given), expected) << given;
}

}  // namespace
}  // namespace tovrin::platform
