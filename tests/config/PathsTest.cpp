// Program folder, composed paths and how they find their files; the presence test of
// the menu configuration file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/MenuConfig.h"
#include "config/Paths.h"
#include "platform/SystemFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

namespace tovrin {
namespace {

TEST(Paths, ProgramFolderAndComposedPaths) {
    platform::headless::HeadlessPlatform headless;
    headless.exePath = "/media/disc/tovrin";
    const std::string folder = ProgramFolder(headless);
    EXPECT_EQ(folder, "/media/disc/");
    EXPECT_EQ(ComposePath(folder, "pics\\logo.bmp"), "/media/disc/pics\\logo.bmp");
    EXPECT_EQ(ComposePath(folder, ""), "/media/disc/");
    EXPECT_EQ(ComposePath(folder, "E:\\x.htm"), "/media/disc/E:\\x.htm");  // glued on, nothing removed
    EXPECT_EQ(ConfigFilePath(headless), "/media/disc/Vq_Auto.ini");
}

TEST(Paths, ResolvesWindowsPathsAgainstTheFiles) {
    test::TempFolder disc;
    for (const char* file : {"Pics/Logo.BMP", "pages/index.htm", "B.txt", "b.TXT", "x.txt", "X.TXT",
                             "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E/Doc.htm"})
        disc.write(file, "x");
    const std::string d = disc.folder();
    struct Case {
        std::string value, resolved;
    };
    const std::vector<Case> cases = {
        {"pages\\index.htm", "pages/index.htm"},
        {"pics\\logo.bmp", "Pics/Logo.BMP"},
        {"PICS/LOGO.bmp", "Pics/Logo.BMP"},
        {"b.txt", "B.txt"},  // two match without regard to case: the first in name order
        {"x.txt", "x.txt"},  // an exact match wins
        {"X.TXT", "X.TXT"},
        {"\xD0\xBC\xD0\x95\xD0\x9D\xD0\xAE\\doc.HTM", "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E/Doc.htm"},
        {"pages\\..\\pics\\.\\logo.bmp", "Pics/Logo.BMP"},
        {"pages\\\\index.htm", "pages/index.htm"},
        {"missing\\Logo.bmp", "missing/Logo.bmp"},  // kept as written below a missing folder
        {"pics\\missing.bmp", "Pics/missing.bmp"},
        {"", ""},  // the folder itself
        {"pics\\", "Pics/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ResolvePath(ComposePath(d, c.value)), d + c.resolved);
    }
    // ".." leaves the program folder.
    const std::string parent = disc.path().parent_path().string();
    EXPECT_EQ(ResolvePath(ComposePath(d, "..\\x.htm")), parent + "/x.htm");
    EXPECT_EQ(ResolvePath(d + "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\tmp"), "/tmp");
}

// A share is told by the text alone; on Linux every path is this computer's.
TEST(Paths, NetworkSharesAreToldByTheirText) {
    struct Case {
        std::string path;
        std::string windowsShare;
    };
    const std::vector<Case> cases = {
        {"C:\\disc\\page.htm", ""},
        {"\\disc\\page.htm", ""},
        {"/disc/page.htm", ""},
        {"\\\\Server\\Share\\page.htm", "\\\\server\\share"},
        {"//server/share/page.htm", "\\\\server\\share"},
        {"\\/server", "\\\\server"},
        {"\\\\?\\UNC\\Server\\Share\\page.htm", "\\\\server\\share"},
        {"\\\\?\\C:\\disc\\page.htm", ""},
        {"\\\\.\\c:\\disc", ""},
        {"\\\\?\\GLOBALROOT\\Device\\Mup\\server\\share", "\\\\?\\globalroot"},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(system::NetworkShareOf(c.path), c.windowsShare) << c.path;
#else
        EXPECT_EQ(system::NetworkShareOf(c.path), "") << c.path;
#endif
    }
    // Another computer's path is outside the folder and no other entry, unread.
    EXPECT_FALSE(LiesWithin("\\\\server\\share\\page.htm", "C:\\disc\\"));
    EXPECT_FALSE(SameEntry("//server/share/page.htm", "C:\\disc\\page.htm"));
}

TEST(MenuConfig, PresenceTest) {
    test::TempFolder disc;
    platform::headless::HeadlessPlatform headless;
    headless.exePath = disc.folder() + "tovrin";
    std::vector<std::string> shown;
    auto show = [&](const std::string& text) { shown.push_back(text); };

    EXPECT_FALSE(ConfigFilePresent(headless, show));
    EXPECT_EQ(shown, std::vector<std::string>{"Configuration file do`s not present"});

    std::filesystem::create_directory(disc.path() / "Vq_Auto.ini");  // a folder counts as absent
    EXPECT_FALSE(ConfigFilePresent(headless, show));
    EXPECT_EQ(shown.size(), 2u);
    std::filesystem::remove(disc.path() / "Vq_Auto.ini");

    disc.write("VQ_AUTO.INI", "");  // written on Windows in other letters
    shown.clear();
    EXPECT_TRUE(ConfigFilePresent(headless, show));
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace tovrin
