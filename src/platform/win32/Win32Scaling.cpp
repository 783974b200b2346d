// The screen's resolution on Win32 and the children placed at the window's scale.
#include "platform/win32/Win32Scaling.h"

#include <optional>
#include <utility>

#include "platform/win32/SystemLibrary.h"

namespace tovrin::platform::win32 {

namespace {

// A function of user32 that older systems lack, found when first asked for (user32
// itself may not have been loaded yet).
template <typename Function>
Function UserFunction(const char* name) {
    // Each instantiation of the template has its own static handle, so the system library is
    // looked up once per function type, on its first use.
    static const HMODULE user = LoadSystemLibrary(L"user32.dll");
    return SystemFunction<Function>(user, name);
}

// The screen's vertical LOGPIXELSY resolution. If no screen DC can be had, or it reports zero, the
// result is kDesignPixelsPerInch instead.
int ScreenDeviceCaps() {
    HDC screen = GetDC(nullptr);
    const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return ppi > 0 ? ppi : kDesignPixelsPerInch;
}

}  // namespace

// Prefers GetDpiForSystem where user32 exports it. When that function is missing or returns 0, the
// screen DC's resolution is used.
int SystemPixelsPerInch() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    static const auto forSystem = UserFunction<GetDpiForSystemFunction>("GetDpiForSystem");
    const UINT ppi = forSystem ? forSystem() : 0;
    return ppi > 0 ? static_cast<int>(ppi) : ScreenDeviceCaps();
}

// A null window, or a system without GetDpiForWindow, falls back to SystemPixelsPerInch, so on
// such systems every window reports the system's resolution.
int WindowPixelsPerInch(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto forWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT ppi = forWindow && window ? forWindow(window) : 0;
    return ppi > 0 ? static_cast<int>(ppi) : SystemPixelsPerInch();
}

RECT OuterBoxFor(RECT box, DWORD style, UINT pixelsPerInch) {
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserFunction<AdjustFunction>("AdjustWindowRectExForDpi");
    // Where AdjustWindowRectExForDpi is missing or fails, the box is grown by the system's own
    // metrics and pixelsPerInch is ignored. Either way no menu and no extended style are assumed.
    if (!adjustForDpi || !adjustForDpi(&box, style, FALSE, 0, pixelsPerInch)) AdjustWindowRectEx(&box, style, FALSE, 0);
    return box;
}

namespace {

// Holds its place among the window's children while it lives.
class Registered : public ChildScale::Child {
public:
    // Registers with the ChildScale on construction and unregisters on destruction, so
    // ChildScale::change never calls rescale on a destroyed child. The shared_ptr keeps the scale
    // alive while any child does, whichever side is destroyed first.
    explicit Registered(std::shared_ptr<ChildScale> scale) : scale_(std::move(scale)) { scale_->add(this); }
    ~Registered() override { scale_->remove(this); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

protected:
    const DeviceScale& scale() const { return scale_->scale; }

private:
    std::shared_ptr<ChildScale> scale_;
};

// Keeps the bounds and font in design units and forwards them to the wrapped list converted to
// device pixels, so that rescale can send them again when the window's factor changes. Items,
// colours, selection, cursor and name pass through unchanged.
class ScaledNativeList : public NativeList, private Registered {
public:
    ScaledNativeList(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeList> list, const Rect& bounds)
        : Registered(std::move(scale)), list_(std::move(list)), bounds_(bounds) {}

    void setBounds(const Rect& r) override {
        bounds_ = r;
        list_->setBounds(scale().toDevice(r));
    }
    void setItems(const std::vector<std::string>& items) override { list_->setItems(items); }
    void appendItem(const std::string& item) override { list_->appendItem(item); }
    void setColors(Rgba background, Rgba text) override { list_->setColors(background, text); }
    void setFont(const FontSpec& font) override {
        font_ = font;
        list_->setFont(scaled(font));
    }
    void setSelected(int index) override { list_->setSelected(index); }
    void setCursor(Cursor cursor) override { list_->setCursor(cursor); }
    void setAccessibleName(const std::string& name) override { list_->setAccessibleName(name); }

private:
    // The font's height is in pixels: the device's are finer.
    FontSpec scaled(FontSpec font) const {
        // Example: at a factor of 2, a font 16 pixels high reaches the list as 32.
        font.height *= scale().factor;
        return font;
    }
    void rescale() override {
        list_->setBounds(scale().toDevice(bounds_));
        // A font is sent again only once setFont has been called; until then the list keeps
        // whatever font it had.
        if (font_) list_->setFont(scaled(*font_));
    }

    std::unique_ptr<NativeList> list_;
    Rect bounds_;
    std::optional<FontSpec> font_;
};

// Like ScaledNativeList, but only the box is scaled; navigate goes straight to the wrapped view.
class ScaledNativeWebView : public NativeWebView, private Registered {
public:
    ScaledNativeWebView(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeWebView> view, const Rect& bounds)
        : Registered(std::move(scale)), view_(std::move(view)), bounds_(bounds) {}

    void setBounds(const Rect& r) override {
        bounds_ = r;
        view_->setBounds(scale().toDevice(r));
    }
    bool navigate(const std::string& target) override { return view_->navigate(target); }

private:
    void rescale() override { view_->setBounds(scale().toDevice(bounds_)); }

    std::unique_ptr<NativeWebView> view_;
    Rect bounds_;
};

}  // namespace

// The constructor only records bounds. The list first receives device bounds on a later setBounds
// or on a change of scale.
std::unique_ptr<NativeList> ScaledList(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeList> list,
                                       const Rect& bounds) {
    return std::make_unique<ScaledNativeList>(std::move(scale), std::move(list), bounds);
}

std::unique_ptr<NativeWebView> ScaledWebView(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeWebView> view,
                                             const Rect& bounds) {
    return std::make_unique<ScaledNativeWebView>(std::move(scale), std::move(view), bounds);
}

}  // namespace tovrin::platform::win32
