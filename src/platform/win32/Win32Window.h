// The platform's top-level window on Win32: a popup window with the sizing frame,
// painted through GDI into an offscreen bitmap per repaint, holding the native list and page view.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/EventDelivery.h"
#include "platform/Platform.h"
#include "platform/win32/PageViews.h"
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/Win32Scaling.h"

namespace tovrin::platform::win32 {

// The window class of the program's windows; the later instance searches by it.
inline constexpr wchar_t kFormClass[] = L"TovrinForm";

class Win32Window : public NativeWindow {
public:
    Win32Window(const WindowSpec& desc, WindowEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void setTitle(const std::string& title) override;
    void setIcon(const Raster& icon) override;
    Rect outerBounds() const override;
    Size clientSize() const override;
    void move(Point outerTopLeft) override;
    void show() override;
    void iconify() override;
    bool iconified() const override;
    void restoreOrRaise() override;
    void invalidate(const Rect& client) override;
    void setCursor(Cursor cursor) override;
    void captureMouse() override;
    void releaseMouse() override;
    std::unique_ptr<NativeList> createList(ListEvents& events, const Rect& bounds) override;
    std::unique_ptr<NativeWebView> createWebView(WebViewEvents& events, const Rect& bounds) override;
    void accessibleItemsChanged() override;

    HWND handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();
    void mouse(UINT message, LPARAM l);
    POINT systemFrame() const;
    // Sizes the window for its client area at the current scale, its top left at `at`
    // where given.
    void fitToScale(const POINT* at);
    void resolutionChanged(int pixelsPerInch, const RECT& suggested);
    void applyIcon(const Raster& icon);

    WindowSpec spec_;
    WindowEvents& events_;
    HWND hwnd_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    // The icon given before the first frame, handed to the system after it.
    std::optional<Raster> pendingIcon_;
    bool painted_ = false;
    bool shown_ = false;
    bool tracking_ = false;   // a leave report is asked for
    bool capturing_ = false;  // the toolkit holds the capture
    bool releasing_ = false;  // the toolkit itself is giving it up
    Cursor cursor_ = Cursor::Arrow;
    Size client_;  // in the design's units
    // The window's whole factor, shared with its native children.
    std::shared_ptr<ChildScale> scale_ = std::make_shared<ChildScale>();
    std::unique_ptr<AccessibleClientArea> accessible_;
    PageViews pageViews_;  // their controls once the first frame is painted
};

}  // namespace tovrin::platform::win32
