// A disc folder named at start: every way of naming one folder gives the same text;
// anything but an existing folder on this computer is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/DiscFolder.h"
#include "config/Paths.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

namespace tovrin {
namespace {

// Each name is given to FindDiscFolder as typed, so the test covers both plain paths and file
// URLs.
TEST(DiscFolder, EveryNameOfOneFolderGivesTheSameFolder) {
    test::TempFolder root;
    // Writing a file inside "My Disc" creates that folder, and the space in its name is what the
    // %20 escapes in the URLs below must turn back into.
    root.write("My Disc/Vq_Auto.ini", "[menu]\n");
    // Folder x must exist so that "x/../My Disc" steps through a real folder before going back up.
    root.write("x/y", "");
    const std::string disc = root.folder() + "My Disc";
    // The link is another name for the disc, and it must resolve to the target's path rather than
    // to the link's own path.
    std::filesystem::create_directory_symlink(disc, root.path() / "link");
    // canonical resolves links and dot parts in the temporary root as well, and the expected text
    // always ends in one slash, whatever ending the name had.
    const std::string expected = std::filesystem::canonical(disc).string() + "/";
    for (const std::string& named :
         {disc, disc + "/", disc + "/.", root.folder() + "x/../My Disc", root.folder() + "link",
          "file://" + root.folder() + "My%20Disc", "FILE://localhost" + root.folder() + "My%20Disc/"}) {
        // The names cover a trailing slash, a trailing dot, a dot-dot detour, a link, a
        // percent-escaped file URL, and an upper-case scheme with a localhost host.
        const DiscFolder found = FindDiscFolder(named);
        EXPECT_EQ(found.folder, expected) << named;
        // An empty problem is how success shows.
        EXPECT_EQ(found.problem, "") << named;
    }
}

TEST(DiscFolder, AnythingButAFolderHereIsRefusedWithItsReason) {
    test::TempFolder root;
    root.write("notes.txt", "x");
    struct Case {
        std::string named, problem;
    };
    // Cases: a plain file, a missing path, an empty name, a device, a non-file URL, a file URL
    // with another host, and a URL whose escape decodes to a NUL byte.
    const std::vector<Case> cases = {
        {root.folder() + "notes.txt", "Cannot open \"" + root.folder() + "notes.txt\" as a disc: it is not a folder."},
        {root.folder() + "gone", "Cannot open \"" + root.folder() + "gone\" as a disc: there is no such folder."},
        {"", "Cannot open \"\" as a disc: there is no such folder."},
        {"/dev/null", "Cannot open \"/dev/null\" as a disc: it is not a folder."},
        {"http://example.org/disc",
         "Cannot open \"http://example.org/disc\" as a disc: only a folder on this "
         "computer can be opened."},
        {"file://server/share",
         "Cannot open \"file://server/share\" as a disc: only a folder on this computer "
         "can be opened."},
        {"file:///tmp%00x",
         "Cannot open \"file:///tmp%00x\" as a disc: only a folder on this computer can be "
         "opened."},
        // A name that is not UTF-8 is shown with the broken byte replaced.
        {"/no\xff", "Cannot open \"/no\xEF\xBF\xBD\" as a disc: there is no such folder."},
    };
    for (const Case& c : cases) {
        const DiscFolder found = FindDiscFolder(c.named);
        // A refused name leaves the folder empty, so either field tells a caller the outcome.
        EXPECT_EQ(found.folder, "") << c.named;
        EXPECT_EQ(found.problem, c.problem) << c.named;
    }
}

// exePath is set so that the result shows the opened disc folder is used instead of it.
TEST(DiscFolder, AnOpenedDiscIsTheProgramFolder) {
    platform::headless::HeadlessPlatform headless;
    headless.exePath = "/usr/bin/tovrin";
    headless.setDiscFolder("/media/DISC/");
    EXPECT_EQ(ProgramFolder(headless), "/media/DISC/");
}

}  // namespace
}  // namespace tovrin
