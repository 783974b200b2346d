// A page view.
#include "toolkit/TWebBrowser.h"

#include <cctype>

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
    if (!native_->navigate(target)) throw EOleError("The page view refused to open \"" + target + "\"");
}

// Local pages show in the view. A web address goes to the default browser by the
// same open as the credit link, and the view stays where it was. Other schemes are
// left to the view, which shows what it can.
bool TWebBrowser::pageNavigates(const std::string& address) {
    const std::string scheme = SchemeOf(address);
    if (scheme != "http" && scheme != "https") return true;
    Owner().Platform().shellOpen(address);
    return false;
}

}  // namespace tovrin
