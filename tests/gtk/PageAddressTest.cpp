// The page view's addresses for local paths, and the paths they name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/gtk/FolderPage.h"
#include "platform/gtk/PageAddress.h"

namespace tovrin::platform::gtk {
namespace {

TEST(PageAddress, EveryByteOfAPathStaysPartOfTheFileName) {
    struct Case {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/disc/pages/one.html", "file:///disc/pages/one.html"},
        {"/disc/page one.html", "file:///disc/page%20one.html"},
        {"/disc/a#b?c=d.html", "file:///disc/a%23b%3Fc=d.html"},
        {"/disc/$(touch x);ls.html", "file:///disc/$(touch%20x)%3Bls.html"},
        {"/disc/http://example.org/", "file:///disc/http:/example.org/"},
        {"/disc/", "file:///disc/"},
        {"/disc/sub/../p.html", "file:///disc/p.html"},
        {"/disc/100%.htm", "file:///disc/100%25.htm"},
        // A folder named in Latin-1 ("café"): its byte, not a character, is escaped.
        {"/media/caf\xe9/page.htm", "file:///media/caf%E9/page.htm"},
        {"/media/caf\xc3\xa9/page.htm", "file:///media/caf%C3%A9/page.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileUriFor(c.path), c.uri);
        const std::string page = pageAddressFor(c.path);
        EXPECT_EQ(page, std::string("tovrin-disc") + (c.uri + 4));
        EXPECT_TRUE(isPageAddress(page));
        // addressForToolkit gives back exactly the file address the page address came from.
        EXPECT_EQ(addressForToolkit(page), c.uri);
    }
}

TEST(PageAddress, RelativePathIsTakenFromTheCurrentFolder) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(fileUriFor("p.html"), "file://" + std::string(cwd == std::string("/") ? "" : cwd) + "/p.html");
    EXPECT_EQ(fileUriFor(""), "");
    EXPECT_EQ(pageAddressFor(""), "");
}

// pathOfAddress matches the scheme in any case, drops the query and fragment, and decodes escapes
// back to raw bytes. It gives an empty path for a host part, any other scheme, no path, or an
// escaped '/' or NUL inside a name.
TEST(PageAddress, AnAddressNamesThePathItsBytesSpellOrNone) {
    struct Case {
        const char* address;
        const char* path;  // empty: no local path
    } cases[] = {
        {"tovrin-disc:///media/caf%E9/page.htm", "/media/caf\xe9/page.htm"},
        {"tovrin-disc:///disc/a%23b%3Fc=d.html?x=1#top", "/disc/a#b?c=d.html"},
        {"tovrin-disc:///disc/sub/", "/disc/sub/"},
        {"TOVRIN-DISC:///disc/p.htm", "/disc/p.htm"},
        {"file:///disc/p%20q.htm", "/disc/p q.htm"},
        // "..", escaped or not, is left for the reader's check of the real path.
        {"tovrin-disc:///disc/%2e%2e/etc/passwd", "/disc/../etc/passwd"},
        {"tovrin-disc:///disc/a%2Fb", ""},     // a separator inside a name
        {"tovrin-disc:///disc/a%00.htm", ""},  // so is a NUL
        {"tovrin-disc://host/disc/p.htm", ""},
        {"file://server/share/p.htm", ""},
        {"http://127.0.0.1/p.htm", ""},
        {"mailto:someone@example.org", ""},
        {"tovrin-disc:", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pathOfAddress(c.address), c.path) << c.address;
    // pathOfAddress takes file addresses, but isPageAddress does not count them as page addresses.
    EXPECT_FALSE(isPageAddress("file:///disc/p.htm"));
    // An address that is not a page address passes through unchanged.
    EXPECT_EQ(addressForToolkit("http://example.org/"), "http://example.org/");
}

// The base address gets a trailing slash so that relative links resolve inside the folder. In each
// link, ':' is escaped so "a:b" cannot be read as a scheme, and '<' and '>' are escaped. The shown
// text uses HTML entities instead, and folders get a trailing '/'. The Latin-1 byte keeps its %E9
// in the link, but its text shows the replacement character (EF BF BD).
TEST(FolderPage, ListsEntriesByNameAsLinksRelativeToTheFolder) {
    const std::string page =
        folderPage("tovrin-disc:///disc/sub", "/disc/sub", {{"b<i>.htm", false}, {"a:b", false}, {"caf\xe9", true}});
    EXPECT_NE(page.find("<base href=\"tovrin-disc:///disc/sub/\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>/disc/sub</title>"), std::string::npos) << page;
    const auto a = page.find("<a href=\"a%3Ab\">a:b</a>");
    const auto b = page.find("<a href=\"b%3Ci%3E.htm\">b&lt;i&gt;.htm</a>");
    const auto cafe = page.find("<a href=\"caf%E9/\">caf\xef\xbf\xbd/</a>");
    ASSERT_NE(a, std::string::npos) << page;
    ASSERT_NE(b, std::string::npos) << page;
    ASSERT_NE(cafe, std::string::npos) << page;
    // The entries are listed sorted by name, not in the order given: "b<i>.htm" was passed first.
    EXPECT_LT(a, b);
    EXPECT_LT(b, cafe);
}

TEST(FolderPage, AHugeFolderShowsItsFirstEntriesOnly) {
    std::vector<FolderEntry> entries;
    // Every name is "f" plus six digits, so sorting by bytes keeps the numeric order. The entry at
    // index kMostListedEntries is the first one left out.
    for (std::size_t i = 0; i < kMostListedEntries + 10; ++i) entries.push_back({"f" + std::to_string(100000 + i)});
    const std::string page = folderPage("tovrin-disc:///disc/", "/disc/", entries);
    EXPECT_NE(page.find(">f100000<"), std::string::npos);
    EXPECT_EQ(page.find(">f" + std::to_string(100000 + kMostListedEntries) + "<"), std::string::npos);
}

}  // namespace
}  // namespace tovrin::platform::gtk
