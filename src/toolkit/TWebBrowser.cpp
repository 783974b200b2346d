// A page view.
#include "toolkit/TWebBrowser.h"

#include "config/Errors.h"
#include "config/Paths.h"
#include "toolkit/TForm.h"

namespace tovrin {

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::CreateHandle(platform::NativeWindow& window) { native_ = window.createWebView(BoundsRect()); }

void TWebBrowser::BoundsChanged() {
    if (native_) native_->setBounds(BoundsRect());
}

void TWebBrowser::Navigate(const std::string& composedPath) {
    Owner().Handle();  // the view exists once the window does
    const std::string target = ResolvePath(composedPath);
    if (!native_->navigate(target)) throw EOleError("The page view refused to open \"" + target + "\"");
}

}  // namespace tovrin
