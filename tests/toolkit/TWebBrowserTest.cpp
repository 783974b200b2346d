// The page view: where a page may lead it and what it may read. Local pages show in
// the view; a web or mail address goes to its program through the shell's open and the
// view stays; a page reads files of the disc only, links followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"
#include "toolkit/TForm.h"
#include "toolkit/TWebBrowser.h"

namespace tovrin {
namespace {

using platform::headless::HeadlessPlatform;

class ViewForm : public TForm {
public:
    explicit ViewForm(HeadlessPlatform& p) : TForm(p) { view.SetBounds(10, 10, 100, 100); }
    TWebBrowser view{*this, "view"};
};

TEST(TWebBrowserTest, AddressesAPageLeadsToGoToTheViewTheirProgramOrNowhere) {
    enum class Goes { View, Shell, Nowhere };
    const struct {
        const char* address;
        Goes goes;
    } cases[] = {
        {"file:///disc/pages/next.htm", Goes::View},
        {"FILE:///disc/pages/next.htm", Goes::View},
        {"C:\\disc\\pages\\next.htm", Goes::View},  // a path as a Windows view may report it
        {"/disc/pages/next.htm", Goes::View},
        {"about:blank", Goes::View},
        {"data:text/html,hi", Goes::View},
        {"blob:tovrin-disc://7f0c", Goes::View},
        {"http://127.0.0.1:8080/page?q=1", Goes::Shell},
        {"HTTPS://example.org/", Goes::Shell},
        {"mailto:someone@example.org?subject=Hi", Goes::Shell},
        // Other schemes would start whatever program claims them, at a page's word.
        {"foo:bar", Goes::Nowhere},
        {"ms-msdt:/id PCWDiagnostic", Goes::Nowhere},
        {"steam://run/1", Goes::Nowhere},
        {"https+x://host/", Goes::Nowhere},
        {"ftp://example.org/file", Goes::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        HeadlessPlatform platform;
        ViewForm form(platform);
        form.NotifyLoaded();
        EXPECT_EQ(platform.window->webView->pageNavigates(c.address), c.goes == Goes::View);
        EXPECT_EQ(platform.shellOpens,
                  c.goes == Goes::Shell ? std::vector<std::string>{c.address} : std::vector<std::string>{});
    }
}

struct ReadCase {
    std::string path;
    bool mayRead;
};

// The program in root/disc/, asked about each path.
void ExpectReads(const test::TempFolder& root, const std::vector<ReadCase>& cases) {
    HeadlessPlatform platform;
    platform.exePath = root.folder() + "disc/tovrin";
    ViewForm form(platform);
    form.NotifyLoaded();
    for (const auto& c : cases) EXPECT_EQ(platform.window->webView->pageReads(c.path), c.mayRead) << c.path;
}

TEST(TWebBrowserTest, PagesReadFilesOfTheDiscOnly) {
    test::TempFolder root;
    const std::string disc = root.folder() + "disc/";
    root.write("disc/tovrin", "");
    root.write("disc/page.htm", "page");
    root.write("disc/pages/pic.png", "png");
    root.write("outside/secret.txt", "secret");
    root.write("disc2/next-door.htm", "a folder whose name starts like the disc's");
    ExpectReads(root, {
                          {disc + "page.htm", true},
                          {disc + "pages/pic.png", true},
                          {disc + "pages/../page.htm", true},
                          {disc, true},  // the disc's own folder, as an empty page value shows it
                          {disc + "pages", true},
                          {disc + "missing.htm", false},
                          {disc + "../outside/secret.txt", false},
                          {disc + "pages/../../outside/secret.txt", false},
                          {root.folder() + "disc2/next-door.htm", false},
                          {root.folder(), false},
                          {"", false},
                      });
}

TEST(TWebBrowserTest, LinksOnTheDiscAreFollowedToWhereTheyLead) {
    test::TempFolder root;
    const std::string disc = root.folder() + "disc/";
    root.write("disc/tovrin", "");
    root.write("disc/pages/inner.htm", "inner");
    root.write("outside/secret.txt", "secret");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(root.path() / "outside", root.path() / "disc/out");
    fs::create_symlink(root.path() / "outside/secret.txt", root.path() / "disc/secret.txt");
    fs::create_symlink(root.path() / "disc/pages/inner.htm", root.path() / "disc/alias.htm");
    fs::create_symlink("pages/missing.htm", root.path() / "disc/dangling.htm");
    fs::create_directory_symlink(root.path() / "disc", root.path() / "disc-alias");
    ExpectReads(root, {
                          {disc + "alias.htm", true},        // a link that stays on the disc
                          {disc + "out/secret.txt", false},  // a linked folder that leads out of it
                          {disc + "secret.txt", false},      // a linked file that does
                          {disc + "dangling.htm", false},
                          {root.folder() + "disc-alias/pages/inner.htm", true},  // the disc by another name
                      });
}

TEST(TWebBrowserTest, TheProgramsOwnPageShowsWhereverItsPathLeadsButNotWhatItLoads) {
    test::TempFolder root;
    root.write("disc/tovrin", "");
    root.write("outside/page.htm", "page");
    root.write("outside/pic.png", "png");
    HeadlessPlatform platform;
    platform.exePath = root.folder() + "disc/tovrin";
    ViewForm form(platform);
    form.NotifyLoaded();
    form.view.Navigate(root.folder() + "disc/..\\outside\\page.htm");
    auto& view = *platform.window->webView;
    EXPECT_TRUE(view.pageReads(root.folder() + "outside/page.htm"));
    EXPECT_FALSE(view.pageReads(root.folder() + "outside/pic.png"));
    // The next page the program shows takes its place.
    root.write("disc/next.htm", "next");
    form.view.Navigate(root.folder() + "disc/next.htm");
    EXPECT_FALSE(view.pageReads(root.folder() + "outside/page.htm"));
}

}  // namespace
}  // namespace tovrin
