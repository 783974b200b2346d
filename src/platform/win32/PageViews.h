// The page views of one window, and when their controls are made. The system's HTML
// control, with OLE's in-place machinery and the libraries it brings (urlmon, wininet,
// the engine), is made only once the window's first frame has been painted, so that
// frame never waits for it. A view asked for before then keeps its bounds and its last
// address, and gets its control in the first turn of the loop after that frame; a
// program whose quit is pending by then (a second copy that hands over to the first)
// makes none at all.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

class PageViews {
public:
    PageViews();
    ~PageViews();
    PageViews(const PageViews&) = delete;
    PageViews& operator=(const PageViews&) = delete;

    // A view inside parent; with its control at once when the views have started.
    std::unique_ptr<NativeWebView> create(HWND parent, WebViewEvents& events, const Rect& bounds);

    // The window has painted a frame: the first time, the start is posted to it.
    void painted(HWND window);

    // The message that start() answers, posted to the window.
    static UINT StartMessage();
    // Gives every waiting view its control, unless a quit is pending.
    void start();

private:
    struct Shared;
    class WaitingView;
    std::shared_ptr<Shared> shared_;  // also held by each view: either may end first
    bool posted_ = false;
};

}  // namespace tovrin::platform::win32
