// A page view: a native HTML view that is sent to a composed path.
#pragma once

#include <memory>
#include <string>

#include "toolkit/TControl.h"

namespace tovrin {

class TWebBrowser : public TControl {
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
    std::unique_ptr<platform::NativeWebView> native_;
};

}  // namespace tovrin
