// The command line's forms: no argument, a disc folder, --choose, and wrong ones.
#include <gtest/gtest.h>

#include "app/StartArguments.h"

namespace tovrin {
namespace {

// No argument means the program's folder, and one plain argument is taken as a disc folder exactly
// as written, even a file URL. A folder given after --choose wins, "--" ends the options, and a
// lone "-" counts as a folder. Unknown options and two folders are Wrong, and only Wrong carries a
// problem text.
TEST(StartArguments, FormsOfTheCommandLine) {
    using Kind = StartRequest::Kind;
    struct Case {
        std::vector<std::string> arguments;
        Kind kind;
        std::string disc;
    };
    const Case cases[] = {
        {{}, Kind::ProgramFolder, ""},
        {{"/media/DISC"}, Kind::DiscFolder, "/media/DISC"},
        {{"file:///media/DISC"}, Kind::DiscFolder, "file:///media/DISC"},
        {{"--choose"}, Kind::ChooseDisc, ""},
        {{"--choose", "/media/DISC"}, Kind::DiscFolder, "/media/DISC"},  // the desktop's "--choose %u"
        {{"--", "--choose"}, Kind::DiscFolder, "--choose"},              // a folder of that name
        {{"--choose", "--", "-x"}, Kind::DiscFolder, "-x"},
        {{"-"}, Kind::DiscFolder, "-"},
        {{"--help"}, Kind::Wrong, ""},
        {{"-x", "/media/DISC"}, Kind::Wrong, ""},
        {{"/a", "/b"}, Kind::Wrong, ""},
    };
    for (const Case& c : cases) {
        const StartRequest request = ReadStartArguments(c.arguments, "tovrin");
        EXPECT_EQ(request.kind, c.kind) << testing::PrintToString(c.arguments);
        EXPECT_EQ(request.disc, c.disc) << testing::PrintToString(c.arguments);
        EXPECT_EQ(request.problem.empty(), c.kind != Kind::Wrong);
    }
    // The problem text names the program with the second argument, here "menu".
    EXPECT_EQ(ReadStartArguments({"--hepl"}, "menu").problem,
              "Unknown option \"--hepl\". Start it as menu [--choose] [DISC_FOLDER]: the menu of the disc in that "
              "folder, or of the program's own folder without one; with --choose and no folder, a disc folder is "
              "asked for.");
}

}  // namespace
}  // namespace tovrin
