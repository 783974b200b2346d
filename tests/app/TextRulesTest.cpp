// The application title and the texts of the error box and the last-resort report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "config/ApplicationTitle.h"

namespace tovrin {
namespace {

TEST(ApplicationTitle, FileNameBeforeItsFirstFullStopLowerCasedAfterTheFirst) {
    struct Case {
        std::string path, title;
    };
    const std::vector<Case> cases = {
        {"/disc/AUTORUN", "Autorun"},
        {"/d/menu.setup", "menu"},
        {"/e/Menus.old/Start", "Start"},  // the folder's full stop does not count
        {"/d/setup", "setup"},
        {"/d/Setup", "Setup"},
        {"setup", "setup"},
        {"/d/my.menu.exe", "my"},
        {"/d/.hidden", ""},
        {"/d/\xD0\x9C\xD0\x95\xD0\x9D\xD0\xAE", "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E"},  // МЕНЮ -> Меню
        {"/d/\xC3\xA9TAPE", "\xC3\xA9tape"},  // a lower-case first letter is not upper-cased
        {"/d/\xE2\x82\xAC"
         "ABC",
         "\xE2\x82\xAC"
         "abc"},
        // Only the first 255 bytes of the path count.
        {"/" + std::string(240, 'd') + "/Tovrin-Menu-Program", "Tovrin-menu-p"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
}

TEST(ErrorBoxText, FullStopAfterCharactersAboveIt) {
    struct Case {
        std::string message, text;
    };
    const std::vector<Case> cases = {
        {"'12px' is not a valid integer value", "'12px' is not a valid integer value."},
        {"Unknown picture file extension (.gif)", "Unknown picture file extension (.gif)"},
        {"", ""},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a ", "a "},
        {"a/", "a/."},
        {"Error 5", "Error 5."},
        {"a:", "a:."},
        {"Why?", "Why?."},
        {"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F."},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.text) << c.message;
}

TEST(LastResortText, FollowsTheReportFormat) {
    EXPECT_EQ(LastResortText("EOleError", "tovrin", 0x1A2B3, "Class not registered"),
              "Exception EOleError in module tovrin at 0001A2B3.\r\nClass not registered.\r\n");
    EXPECT_EQ(LastResortText("EReadError", "tovrin", 0xDEADBEEF, "Stream read error."),
              "Exception EReadError in module tovrin at DEADBEEF.\r\nStream read error.\r\n");
    EXPECT_EQ(LastResortText("Exception", "libx.so", 0, ""),
              "Exception Exception in module libx.so at 00000000.\r\n\r\n");
    // Unlike the error box, any last character but "." gets one.
    EXPECT_EQ(LastResortText("E", "m", 1, "(x)"), "Exception E in module m at 00000001.\r\n(x).\r\n");
}

}  // namespace
}  // namespace tovrin
