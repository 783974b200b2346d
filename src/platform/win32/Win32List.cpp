// The LISTBOX control: items, colours, font and the user's selections.
#include "platform/win32/Win32List.h"

#include "platform/win32/GdiCanvas.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

namespace tovrin::platform::win32 {

namespace {

// Property name under which each list window holds its Win32List; From and Procedure both read it
// back from the window.
constexpr wchar_t kProperty[] = L"TovrinList";

}  // namespace

Win32List::Win32List(HWND parent, ListEvents& events, const Rect& bounds) : events_(events) {
    // No integral height: the list is exactly as tall as its bounds.
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            bounds.left, bounds.top, bounds.width, bounds.height, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("Cannot create the list");
    // The property is set before the procedure is swapped, so Procedure finds its object from the
    // first message it sees; without the property it falls back to DefWindowProcW.
    SetPropW(hwnd_, kProperty, this);
    // The control's own procedure is kept: every message Procedure does not settle is handed to
    // it.
    systemProcedure_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    // A brush in the default white, so colour() has one before setColors is ever called.
    background_ = CreateSolidBrush(backgroundColour_);
}

Win32List::~Win32List() {
    // The system procedure is restored before the window is destroyed, so the destroy messages go
    // to the control's own procedure and not to Procedure.
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure_));
    RemovePropW(hwnd_, kProperty);
    DestroyWindow(hwnd_);
    if (background_) DeleteObject(background_);
    if (font_) DeleteObject(font_);
}

Win32List* Win32List::From(HWND control) {
    return control ? static_cast<Win32List*>(GetPropW(control, kProperty)) : nullptr;
}

void Win32List::setBounds(const Rect& r) {
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32List::setItems(const std::vector<std::string>& items) {
    // Redraw is off while the rows are reset and refilled, so the list paints once; turning it
    // back on does not repaint, hence the invalidation below.
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) appendItem(item);
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32List::appendItem(const std::string& item) {
    // The widened text lives until the end of the full expression, so it outlasts the send.
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void Win32List::setColors(Rgba background, Rgba text) {
    backgroundColour_ = RGB(background.r, background.g, background.b);
    text_ = RGB(text.r, text.g, text.b);
    // The new colours are only used at the next WM_CTLCOLORLISTBOX, which the invalidation brings
    // about.
    if (background_) DeleteObject(background_);
    background_ = CreateSolidBrush(backgroundColour_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32List::setFont(const FontSpec& font) {
    HFONT made = CreateFontFor(font);
    // The control gets the new font before the old one is deleted, so it never holds a deleted
    // font.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (font_) DeleteObject(font_);
    font_ = made;
}

void Win32List::setSelected(int index) {
    // A selection set here raises no LBN_SELCHANGE, so readers are told directly and events_ is
    // not; an index of -1 clears the selection and tells nothing.
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    tellSelection(index);
}

// The system's object for a list box takes the window's text for its name.
void Win32List::setAccessibleName(const std::string& name) { SetWindowTextW(hwnd_, Widen(name).c_str()); }

void Win32List::tellSelection(int index) const {
    if (index < 0) return;
    // Row 0 is child 1, row 4 is child 5; child 0 would be the list itself.
    const LONG child = index + 1;  // child ids of the rows count from 1
    NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd_, OBJID_CLIENT, child);
    if (GetFocus() == hwnd_) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, child);
}

void Win32List::setCursor(Cursor cursor) { cursor_ = cursor; }

// Text and its background go on the DC; the returned brush paints the rest of the control.
HBRUSH Win32List::colour(HDC dc) const {
    SetTextColor(dc, text_);
    SetBkColor(dc, backgroundColour_);
    return background_;
}

void Win32List::command(WORD code) {
    if (code != LBN_SELCHANGE) return;
    // With no row selected this is LB_ERR (-1): readers hear nothing, but userSelected still gets
    // -1.
    const int index = static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
    tellSelection(index);
    Deliver("a list event", [&] { events_.userSelected(index); });
}

namespace {

// Other makes Procedure drop the key unseen; Modifier keys are passed to the toolkit.
ListKey ListKeyOf(WPARAM key) {
    switch (key) {
        case VK_UP: return ListKey::Up;
        case VK_DOWN: return ListKey::Down;
        case VK_PRIOR: return ListKey::PageUp;
        case VK_NEXT: return ListKey::PageDown;
        case VK_HOME: return ListKey::Home;
        case VK_END: return ListKey::End;
        case VK_RETURN: return ListKey::Enter;
        case VK_BACK: return ListKey::Backspace;
        case VK_TAB: return ListKey::Tab;
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN: return ListKey::Modifier;
        default: return ListKey::Other;
    }
}

// GetKeyState sets the sign bit of its result while the key is down.
bool Down(int key) { return GetKeyState(key) < 0; }

}  // namespace

// Done drops the message, Plain lets the control act on it, and PassOn skips the control for the
// default window handling.
LRESULT Win32List::answer(ListInputAnswer given, UINT message, WPARAM w, LPARAM l) {
    switch (given) {
        case ListInputAnswer::Done: return 0;
        case ListInputAnswer::Plain:
            // The control's own moving or selecting, with Ctrl left out of a press.
            if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) w &= ~static_cast<WPARAM>(MK_CONTROL);
            return CallWindowProcW(systemProcedure_, hwnd_, message, w, l);
        case ListInputAnswer::PassOn: return DefWindowProcW(hwnd_, message, w, l);
    }
    return 0;
}

LRESULT CALLBACK Win32List::Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    auto* self = static_cast<Win32List*>(GetPropW(hwnd, kProperty));
    if (!self) return DefWindowProcW(hwnd, message, w, l);
    switch (message) {
        case WM_KEYDOWN: {
            // Keys that type characters are reported with their character (WM_CHAR).
            const ListKey key = ListKeyOf(w);
            // Such keys reach neither the control nor the toolkit as keys.
            if (key == ListKey::Other) return 0;
            ListKeyPress press{key, {}, Down(VK_CONTROL), Down(VK_MENU)};
            ListInputAnswer given = ListInputAnswer::Done;
            Deliver("a list event", [&] { given = self->events_.keyPressed(press); });
            return self->answer(given, message, w, l);
        }
        case WM_CHAR: {
            // Never the control's own search: the toolkit's type-ahead decides.
            if (w < 0x20 || w == 0x7F) return 0;  // control characters came as keys
            const wchar_t unit = static_cast<wchar_t>(w);
            ListKeyPress press{ListKey::Other, Narrow({&unit, 1}), Down(VK_CONTROL), Down(VK_MENU)};
            // The toolkit's answer is ignored and 0 returned, so the control never sees the
            // character.
            Deliver("a list event", [&] { self->events_.keyPressed(press); });
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: {
            const MouseButton button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK   ? MouseButton::Left
                                       : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? MouseButton::Right
                                                                                                  : MouseButton::Middle;
            const int clicks =
                message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK ? 2 : 1;
            const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, l);
            // A nonzero high word means the point lies outside the client area, giving row -1;
            // otherwise the low word is the nearest row.
            const int row = HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
            ListInputAnswer given = ListInputAnswer::Done;
            Deliver("a list event", [&] { given = self->events_.mousePressed(button, row, clicks); });
            // A dropped press never reaches the control, which would otherwise take the focus
            // itself.
            if (given == ListInputAnswer::Done) SetFocus(hwnd);  // a press takes the focus all the same
            return self->answer(given, message, w, l);
        }
        case WM_SETCURSOR:
            if (LOWORD(l) == HTCLIENT) {
                // Over the client area the cursor follows setCursor; elsewhere the control picks
                // it.
                SetCursor(LoadCursorW(nullptr, self->cursor_ == Cursor::HandPoint ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        default: break;
    }
    // Every message not settled above goes to the control's own procedure.
    return CallWindowProcW(self->systemProcedure_, hwnd, message, w, l);
}

}  // namespace tovrin::platform::win32
