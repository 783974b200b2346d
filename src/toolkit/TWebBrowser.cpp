// A page view.
#include "toolkit/TWebBrowser.h"

#include <cctype>
#include <set>

#include "config/Errors.h"
#include "config/Paths.h"
#include "toolkit/TForm.h"

namespace tovrin {

namespace {

// The scheme of an address in lower case ("http" of "HTTP://host/"), or empty when
// it has none.
std::string SchemeOf(const std::string& address) {
    std::string scheme;
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (c == ':') return scheme;
        bool allowed = std::isalpha(u) || (!scheme.empty() && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return {};
}

}  // namespace

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::CreateHandle(platform::NativeWindow& window) { native_ = window.createWebView(*this, BoundsRect()); }

void TWebBrowser::BoundsChanged() {
    if (native_) native_->setBounds(BoundsRect());
}

void TWebBrowser::Navigate(const std::string& composedPath) {
    Owner().Handle();  // the view exists once the window does
    const std::string target = ResolvePath(composedPath);
    programPage_ = target;
    if (!native_->navigate(target)) throw EOleError("The page view refused to open \"" + target + "\"");
}

// Local pages and what the view makes itself show in the view. A web address goes
// to the default browser and a mail address to the mail program, by the same open as
// the credit link, and the view stays where it was. Any other scheme is refused: a page
// on a disc does not get to start whatever program claims it.
bool TWebBrowser::pageNavigates(const std::string& address) {
    static const std::set<std::string> shownInView = {"file", "about", "data", "blob", "javascript"};
    static const std::set<std::string> handedOn = {"http", "https", "mailto"};
    const std::string scheme = SchemeOf(address);
    // No scheme, or a drive letter ("C:\\page.htm"): a path.
    if (scheme.size() <= 1 || shownInView.contains(scheme)) return true;
    if (handedOn.contains(scheme)) Owner().Platform().shellOpen(address);
    return false;
}

// The program's own page shows whatever its composed path names, even outside the
// disc (a value with "..\"); everything else a page reads lies on the disc, links
// followed, so a link on the disc that points out of it reads nothing.
bool TWebBrowser::pageMayRead(const std::string& path) {
    return SameEntry(path, programPage_) || LiesWithin(path, ProgramFolder(Owner().Platform()));
}

}  // namespace tovrin
