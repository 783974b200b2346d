// A window's page views, their controls made after its first frame.
#include "platform/win32/PageViews.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/BenchTrace.h"
#include "platform/win32/ThreadOle.h"
#include "platform/win32/Win32WebView.h"

namespace tovrin::platform::win32 {

namespace {

std::unique_ptr<NativeWebView> MakeControl(HWND parent, WebViewEvents& events, const Rect& bounds) {
    UseOle();  // without it the control cannot be had, and the view stays empty
    std::unique_ptr<NativeWebView> control = CreateWebView(parent, events, bounds);
    TracePageView(parent);
    return control;
}

}  // namespace

struct PageViews::Shared {
    bool started = false;               // views get their control as they are made
    std::vector<WaitingView*> waiting;  // views made before then, still without one
};

// A view whose control comes later: until then it keeps what it is told.
class PageViews::WaitingView : public NativeWebView {
public:
    WaitingView(std::shared_ptr<Shared> shared, HWND parent, WebViewEvents& events, const Rect& bounds)
        : shared_(std::move(shared)), parent_(parent), events_(events), bounds_(bounds) {
        shared_->waiting.push_back(this);
    }
    ~WaitingView() override { std::erase(shared_->waiting, this); }
    WaitingView(const WaitingView&) = delete;
    WaitingView& operator=(const WaitingView&) = delete;

    void setBounds(const Rect& r) override {
        bounds_ = r;
        if (control_) control_->setBounds(r);
    }

    bool navigate(const std::string& target) override {
        if (control_) return control_->navigate(target);
        address_ = target;
        return true;
    }

    void start() {
        std::erase(shared_->waiting, this);
        control_ = MakeControl(parent_, events_, bounds_);
        if (address_) control_->navigate(*std::exchange(address_, std::nullopt));
    }

private:
    std::shared_ptr<Shared> shared_;
    HWND parent_;
    WebViewEvents& events_;
    Rect bounds_;
    std::optional<std::string> address_;  // the last one asked for before the control
    std::unique_ptr<NativeWebView> control_;
};

PageViews::PageViews() : shared_(std::make_shared<Shared>()) {}

PageViews::~PageViews() = default;

std::unique_ptr<NativeWebView> PageViews::create(HWND parent, WebViewEvents& events, const Rect& bounds) {
    if (shared_->started) return MakeControl(parent, events, bounds);
    return std::make_unique<WaitingView>(shared_, parent, events, bounds);
}

void PageViews::painted(HWND window) {
    if (posted_) return;
    posted_ = PostMessageW(window, StartMessage(), 0, 0) != 0;
}

UINT PageViews::StartMessage() {
    // Registered: no other use of the window's private messages can meet it.
    static const UINT message = RegisterWindowMessageW(L"tovrin.start-page-views");
    return message;
}

void PageViews::start() {
    if (shared_->started) return;
    // A posted quit is taken only after every other posted message: still in the queue.
    MSG quit;
    if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return;
    shared_->started = true;
    // A control's creation may run the loop: each view leaves the list as it starts.
    while (!shared_->waiting.empty()) shared_->waiting.front()->start();
}

}  // namespace tovrin::platform::win32
