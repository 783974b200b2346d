// The page view: where a page may lead it. Local pages show in the view; a web
// address goes to the default browser through the shell's open and the view stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "toolkit/TForm.h"
#include "toolkit/TWebBrowser.h"

namespace tovrin {
namespace {

using platform::fake::FakePlatform;

class ViewForm : public TForm {
public:
    explicit ViewForm(FakePlatform& p) : TForm(p) { view.SetBounds(10, 10, 100, 100); }
    TWebBrowser view{*this, "view"};
};

TEST(TWebBrowserTest, WebAddressesAPageLeadsToGoToTheBrowserAndTheViewStays) {
    const struct {
        const char* address;
        bool shownInView;
    } cases[] = {
        {"file:///disc/pages/next.htm", true},
        {"http://127.0.0.1:8080/page", false},
        {"HTTPS://example.org/", false},
        {"about:blank", true},
        {"foo:bar", true},  // not a web address: the view refuses what it cannot show
        {"https+x://host/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        FakePlatform platform;
        ViewForm form(platform);
        form.NotifyLoaded();
        EXPECT_EQ(platform.window->webView->pageNavigates(c.address), c.shownInView);
        EXPECT_EQ(platform.shellOpens,
                  c.shownInView ? std::vector<std::string>{} : std::vector<std::string>{c.address});
    }
}

}  // namespace
}  // namespace tovrin
