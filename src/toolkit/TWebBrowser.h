// A page view: a native HTML view that is sent to a composed path. Pages show in it
// and read files of the disc only; a page that leads the view to a web address sends
// that address to the default browser instead, so a remote page never looks like part
// of the disc.
#pragma once

#include <memory>
#include <string>

#include "toolkit/TControl.h"

namespace tovrin {

class TWebBrowser : public TControl, private platform::WebViewEvents {
public:
    using TControl::TControl;
    ~TWebBrowser() override;

    // Sends the view to the file a composed path names. Returns at once; the view
    // loads by itself. Throws EOleError when the view refuses the address.
    void Navigate(const std::string& composedPath);

    bool IsNative() const override { return true; }
    void CreateHandle(platform::NativeWindow& window) override;

protected:
    void BoundsChanged() override;

private:
    bool pageNavigates(const std::string& address) override;
    bool pageMayRead(const std::string& path) override;

    std::unique_ptr<platform::NativeWebView> native_;
    std::string programPage_;  // the path the program last sent the view to
};

}  // namespace tovrin
