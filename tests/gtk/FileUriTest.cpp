// The page view's addresses for local paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/gtk/FileUri.h"

using tovrin::platform::gtk::fileUriFor;

TEST(FileUri, EveryCharacterOfAPathStaysPartOfTheFileName) {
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
    };
    // Characters that would start a query or fragment, spaces and semicolons are percent-encoded,
    // so each stays part of the name. A ".." step and a doubled slash are folded as in a
    // normalised path.
    for (const auto& c : cases) EXPECT_EQ(fileUriFor(c.path), c.uri) << c.path;
}

TEST(FileUri, RelativePathIsTakenFromTheCurrentFolder) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // At the root, getcwd gives "/", and adding "/p.html" would double the slash, so the root
    // counts as empty. An empty path yields an empty string, not the current folder.
    EXPECT_EQ(fileUriFor("p.html"), "file://" + std::string(cwd == std::string("/") ? "" : cwd) + "/p.html");
    EXPECT_EQ(fileUriFor(""), "");
}
