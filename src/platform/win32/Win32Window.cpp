// The Win32 top-level window: window messages translated into the toolkit's events.
#include "platform/win32/Win32Window.h"

#include <windowsx.h>

#include <optional>
#include <stdexcept>

#include "platform/win32/BenchTrace.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32List.h"

namespace tovrin::platform::win32 {

namespace {

constexpr const char* kWindowEvent = "a window event";  // in reports of a failure

constexpr DWORD kStyle = WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

void RegisterFormClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window at creation
    wc.hInstance = GetModuleHandleW(nullptr);
    // No class icon: the toolkit gives the window the program's icon right after making
    // it, and each icon a window gets costs a conversion under Wine.
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    registered = true;
}

// An icon of the raster: 32-bit colour with its alpha, and an all-zero mask.
HICON IconOf(const Raster& raster) {
    HBITMAP colour = CreatePremultipliedBitmap(raster);
    HBITMAP mask = CreateBitmap(raster.width, raster.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = colour && mask ? CreateIconIndirect(&info) : nullptr;
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}

}  // namespace

Win32Window::Win32Window(const WindowSpec& desc, WindowEvents& events) : spec_(desc), events_(events) {
    RegisterFormClass();
    // Made at the system's resolution; a window on a monitor of another one is sized
    // again once it knows its own.
    const int systemPpi = SystemPixelsPerInch();
    scale_->scale = {DeviceFactorFor(systemPpi)};
    const Size device = scale_->scale.toDevice(desc.clientSize);
    const RECT outer = OuterBoxFor({0, 0, device.width, device.height}, kStyle, static_cast<UINT>(systemPpi));
    hwnd_ = CreateWindowExW(0, kFormClass, Widen(desc.title).c_str(), kStyle, 0, 0, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("Cannot create the window");
    // A screen reader is told the controls' boxes in the window's device pixels.
    accessible_ = std::make_unique<AccessibleClientArea>(
        hwnd_, events_, [scale = scale_](const Rect& client) { return scale->scale.toDevice(client); });
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    client_ = desc.clientSize;
    const int windowPpi = WindowPixelsPerInch(hwnd_);
    if (DeviceFactorFor(windowPpi) != scale_->scale.factor) scale_->scale = {DeviceFactorFor(windowPpi)};
    fitToScale(nullptr);
}

Win32Window::~Win32Window() {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    accessible_.reset();
    DestroyWindow(hwnd_);
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

void Win32Window::setTitle(const std::string& title) {
    spec_.title = title;
    SetWindowTextW(hwnd_, Widen(title).c_str());
}

// The system's copy of an icon costs a conversion per size under Wine: the taskbar gets
// it after the first frame.
void Win32Window::setIcon(const Raster& icon) {
    if (icon.empty()) return;
    if (painted_) applyIcon(icon);
    else pendingIcon_ = icon;
}

void Win32Window::applyIcon(const Raster& icon) {
    HICON made = IconOf(icon);
    if (!made) return;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
    if (bigIcon_) DestroyIcon(bigIcon_);
    bigIcon_ = made;
}

// The toolkit counts a sizing frame of spec_.frameWidth on each side; the system's own
// frame differs between systems (3 pixels under Wine, wider on recent Windows). Positions
// go through the client area, so a drag by the toolkit's arithmetic moves the window
// exactly as far as the pointer went.
// On a scaled screen the toolkit's positions are in the design's units as well.
Rect Win32Window::outerBounds() const {
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const int frame = spec_.frameWidth;
    const Point at = scale_->scale.toDesign(Point{origin.x, origin.y});
    return {at.x - frame, at.y - frame, client_.width + 2 * frame, client_.height + 2 * frame};
}

Size Win32Window::clientSize() const { return client_; }

// The system frame's width on the left and at the top.
POINT Win32Window::systemFrame() const {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    return {origin.x - window.left, origin.y - window.top};
}

void Win32Window::move(Point p) {
    const DeviceScale& scale = scale_->scale;
    const POINT frame = systemFrame();
    // The part of a unit the client area stands off the design's grid stays: a drag
    // moves the window exactly as far as the pointer went.
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const Point offGrid{origin.x - scale.toDevice(scale.toDesign(origin.x)),
                        origin.y - scale.toDevice(scale.toDesign(origin.y))};
    const Point client = scale.toDevice(Point{p.x + spec_.frameWidth, p.y + spec_.frameWidth});
    SetWindowPos(hwnd_, nullptr, client.x + offGrid.x - frame.x, client.y + offGrid.y - frame.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::fitToScale(const POINT* at) {
    const Size device = scale_->scale.toDevice(client_);
    const RECT outer =
        OuterBoxFor({0, 0, device.width, device.height}, kStyle, static_cast<UINT>(WindowPixelsPerInch(hwnd_)));
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!at) flags |= SWP_NOMOVE;
    SetWindowPos(hwnd_, nullptr, at ? at->x : 0, at ? at->y : 0, outer.right - outer.left, outer.bottom - outer.top,
                 flags);
}

// A per-monitor aware window moved to a monitor of another resolution: the same design
// at the new factor, where the system suggests, and everything in it drawn again.
void Win32Window::resolutionChanged(int pixelsPerInch, const RECT& suggested) {
    const Size before = client_;
    scale_->change({DeviceFactorFor(pixelsPerInch)});
    client_ = before;
    const POINT at{suggested.left, suggested.top};
    fitToScale(&at);
    client_ = before;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32Window::show() {
    if (!shown_) {
        shown_ = true;
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
        return;
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void Win32Window::iconify() { ShowWindow(hwnd_, SW_MINIMIZE); }

bool Win32Window::iconified() const { return IsIconic(hwnd_) != 0; }

void Win32Window::restoreOrRaise() {
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    else SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd_);
}

void Win32Window::invalidate(const Rect& r) {
    const Rect device = scale_->scale.toDevice(r);
    RECT box{device.left, device.top, device.right(), device.bottom()};
    InvalidateRect(hwnd_, &box, FALSE);
}

void Win32Window::setCursor(Cursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) == hwnd_)
        SetCursor(LoadCursorW(nullptr, cursor_ == Cursor::HandPoint ? IDC_HAND : IDC_ARROW));
}

void Win32Window::captureMouse() {
    capturing_ = true;
    SetCapture(hwnd_);
}

void Win32Window::releaseMouse() {
    if (!capturing_) return;
    capturing_ = false;
    releasing_ = true;
    if (GetCapture() == hwnd_) ReleaseCapture();
    releasing_ = false;
}

std::unique_ptr<NativeList> Win32Window::createList(ListEvents& events, const Rect& bounds) {
    return ScaledList(scale_, std::make_unique<Win32List>(hwnd_, events, scale_->scale.toDevice(bounds)), bounds);
}

std::unique_ptr<NativeWebView> Win32Window::createWebView(WebViewEvents& events, const Rect& bounds) {
    return ScaledWebView(scale_, pageViews_.create(hwnd_, events, scale_->scale.toDevice(bounds)), bounds);
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, w, l);
    return self->handle(message, w, l);
}

void Win32Window::paint() {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd_, &ps);
    const Rect device{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                      ps.rcPaint.bottom - ps.rcPaint.top};
    // The toolkit paints the design's units that cover the device pixels asked for.
    const Rect dirty = scale_->scale.covering(device);
    auto draw = [&](HDC dc) {
        GdiCanvas canvas(dc, scale_->scale.factor);
        canvas.fillRect(dirty, spec_.background);
        Deliver(kWindowEvent, [&] { events_.paint(canvas, dirty); });
    };
    if (!painted_) {
        // Nothing is on screen yet to flicker against: the first frame is drawn straight,
        // sparing a window-sized buffer (and its fresh memory) while the program starts.
        if (!device.empty()) draw(screen);
    } else if (!device.empty()) {
        // Drawn off screen in full, then shown in one copy: no flicker.
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP buffer = CreateCompatibleBitmap(screen, device.width, device.height);
        HGDIOBJ old = SelectObject(memory, buffer);
        SetWindowOrgEx(memory, device.left, device.top, nullptr);
        draw(memory);
        SetWindowOrgEx(memory, 0, 0, nullptr);
        BitBlt(screen, device.left, device.top, device.width, device.height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(buffer);
        DeleteDC(memory);
    }
    EndPaint(hwnd_, &ps);
    if (!device.empty()) {
        TraceFirstFrame(hwnd_);
        painted_ = true;
        if (pendingIcon_) {
            applyIcon(*pendingIcon_);
            pendingIcon_.reset();
        }
        pageViews_.painted(hwnd_);
    }
}

namespace {

// A mouse button message: the toolkit's button, pressed or released, one click or two.
struct ButtonMessage {
    MouseButton button;
    bool down;
    int clicks;
};

std::optional<ButtonMessage> ButtonMessageOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: return ButtonMessage{MouseButton::Left, true, 1};
        case WM_LBUTTONDBLCLK: return ButtonMessage{MouseButton::Left, true, 2};
        case WM_LBUTTONUP: return ButtonMessage{MouseButton::Left, false, 1};
        case WM_RBUTTONDOWN: return ButtonMessage{MouseButton::Right, true, 1};
        case WM_RBUTTONDBLCLK: return ButtonMessage{MouseButton::Right, true, 2};
        case WM_RBUTTONUP: return ButtonMessage{MouseButton::Right, false, 1};
        case WM_MBUTTONDOWN: return ButtonMessage{MouseButton::Middle, true, 1};
        case WM_MBUTTONDBLCLK: return ButtonMessage{MouseButton::Middle, true, 2};
        case WM_MBUTTONUP: return ButtonMessage{MouseButton::Middle, false, 1};
        default: return std::nullopt;
    }
}

}  // namespace

void Win32Window::mouse(UINT message, LPARAM l) {
    POINT s{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    const Point client = scale_->scale.toDesign(Point{s.x, s.y});
    ClientToScreen(hwnd_, &s);
    const Point screen = scale_->scale.toDesign(Point{s.x, s.y});
    if (message == WM_MOUSEMOVE) {
        if (!tracking_) {
            // The first move since the pointer came in is its entry.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
            tracking_ = TrackMouseEvent(&track) != 0;
            Deliver(kWindowEvent, [&] { events_.mouseEnter(client, screen); });
        }
        Deliver(kWindowEvent, [&] { events_.mouseMove(client, screen); });
    } else if (const std::optional<ButtonMessage> press = ButtonMessageOf(message)) {
        Deliver(kWindowEvent, [&] {
            if (press->down) events_.mouseDown(press->button, client, screen, press->clicks);
            else events_.mouseUp(press->button, client, screen);
        });
    }
}

void Win32Window::accessibleItemsChanged() { accessible_->itemsChanged(); }

LRESULT Win32Window::handle(UINT message, WPARAM w, LPARAM l) {
    if (const std::optional<LRESULT> answered = accessible_->handle(message, w, l)) return *answered;
    if (message == PageViews::StartMessage()) {
        Deliver(kWindowEvent, [&] { pageViews_.start(); });
        return 0;
    }
    switch (message) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            // The limits count the toolkit's frame; the system's frame replaces it.
            RECT window{}, client{};
            GetWindowRect(hwnd_, &window);
            GetClientRect(hwnd_, &client);
            const DeviceScale& scale = scale_->scale;
            const int frame = scale.toDevice(spec_.frameWidth);
            const int extraWidth = (window.right - window.left) - client.right - 2 * frame;
            const int extraHeight = (window.bottom - window.top) - client.bottom - 2 * frame;
            const Size least = scale.toDevice(spec_.minOuter), most = scale.toDevice(spec_.maxOuter);
            limits->ptMinTrackSize = {least.width + extraWidth, least.height + extraHeight};
            limits->ptMaxTrackSize = {most.width + extraWidth, most.height + extraHeight};
            return 0;
        }
        case WM_SIZE:
            if (w != SIZE_MINIMIZED) {
                const Size now = scale_->scale.toDesign(Size{LOWORD(l), HIWORD(l)});
                if (now != client_) {
                    client_ = now;
                    Deliver(kWindowEvent, [&] { events_.clientResized(now); });
                }
            }
            return 0;
        case WM_DPICHANGED: resolutionChanged(LOWORD(w), *reinterpret_cast<const RECT*>(l)); return 0;
        case WM_SYSCOLORCHANGE:
            // The skin's system colours are asked for at every paint; the list was handed
            // its colours.
            Deliver(kWindowEvent, [&] { events_.systemColorsChanged(); });
            InvalidateRect(hwnd_, nullptr, FALSE);
            break;
        case WM_CLOSE: Deliver(kWindowEvent, [&] { events_.closeRequested(); }); return 0;
        case WM_SETCURSOR:
            if (LOWORD(l) == HTCLIENT && reinterpret_cast<HWND>(w) == hwnd_) {
                SetCursor(LoadCursorW(nullptr, cursor_ == Cursor::HandPoint ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: mouse(message, l); return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            Deliver(kWindowEvent, [&] { events_.mouseLeave(); });
            return 0;
        case WM_CAPTURECHANGED:
            if (capturing_ && !releasing_) {
                capturing_ = false;
                Deliver(kWindowEvent, [&] { events_.captureLost(); });
            }
            return 0;
        case WM_CTLCOLORLISTBOX:
            if (auto* list = Win32List::From(reinterpret_cast<HWND>(l)))
                return reinterpret_cast<LRESULT>(list->colour(reinterpret_cast<HDC>(w)));
            break;
        case WM_COMMAND:
            if (auto* list = Win32List::From(reinterpret_cast<HWND>(l))) {
                list->command(HIWORD(w));
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}

}  // namespace tovrin::platform::win32
