// The client area's IAccessible: the system's child windows first, each as the object
// the system makes for it, then one simple element per drawn control (child ids count
// from 1 in that order). oleacc is not one of the system's protected libraries: it
// is loaded from the system folder on the first request, never from beside the program.
#include "platform/win32/Win32Accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/EventDelivery.h"
#include "platform/win32/ComObject.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/ThreadOle.h"
#include "platform/win32/WideText.h"

namespace tovrin::platform::win32 {

namespace {

// The three oleacc entry points the client area needs; loaded() is true only when all three were
// found, and handle() leaves WM_GETOBJECT to the window's default handling otherwise.
struct Oleacc {
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&AccessibleObjectFromWindow) fromWindow = nullptr;
    bool loaded() const { return lresultFromObject && createStandard && fromWindow; }
};

const Oleacc& OleaccFunctions() {
    // Looked up once per process, on the first request; when oleacc cannot be loaded,
    // SystemFunction gives null for each, loaded() stays false, and no later request tries again.
    static const Oleacc functions = [] {
        Oleacc found;
        HMODULE module = LoadSystemLibrary(L"oleacc.dll");
        found.lresultFromObject = SystemFunction<decltype(found.lresultFromObject)>(module, "LresultFromObject");
        found.createStandard = SystemFunction<decltype(found.createStandard)>(module, "CreateStdAccessibleObject");
        found.fromWindow = SystemFunction<decltype(found.fromWindow)>(module, "AccessibleObjectFromWindow");
        return found;
    }();
    return functions;
}

// Posted to the window: an action asked for by a reader, or changes to tell.
UINT RequestMessage() {
    // The same string always yields the same number, so every posting and every check in handle()
    // agree. Actions and change notices share it and differ by wParam, one of the two values
    // below.
    static const UINT message = RegisterWindowMessageW(L"TovrinAccessibleRequest");
    return message;
}
// With kAction, lParam carries the drawn control's id; kChanges carries nothing.
constexpr WPARAM kAction = 1;
constexpr WPARAM kChanges = 2;

// The window's own child windows, in reading order: rows from the top, then from the left.
std::vector<HWND> ChildWindows(HWND parent) {
    // Only the first 64 child windows are taken. The order is recomputed on every call, so child
    // ids follow the windows as they are at that moment.
    std::vector<std::pair<RECT, HWND>> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child && found.size() < 64; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT box{};
        GetWindowRect(child, &box);
        found.push_back({box, child});
    }
    // Screen rectangles, top edge first, then left. Children at (top 0, left 300), (10, 200) and
    // (10, 5) come out as (0, 300), (10, 5), (10, 200). The stable sort keeps the system's window
    // order for equal corners.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.top != b.first.top ? a.first.top < b.first.top : a.first.left < b.first.left;
    });
    std::vector<HWND> windows;
    for (const auto& [box, child] : found) windows.push_back(child);
    return windows;
}

// A VT_I4 variant, used both for child ids and for role and state values.
VARIANT ChildVariant(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The BSTR goes to the caller, who frees it as COM requires; a failed allocation is reported as
// E_OUTOFMEMORY with a null string.
HRESULT Text(const std::string& text, BSTR* out) {
    *out = SysAllocString(Widen(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Any role outside the switch is reported as static text.
LONG Role(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::Link: return ROLE_SYSTEM_LINK;
        case AccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

}  // namespace

class ClientAccessible : public ComObject<IAccessible, IOleWindow> {
public:
    // Takes over the caller's one reference on standard, released in retire(). toDevice may be
    // empty; device() then keeps client coordinates as they are.
    ClientAccessible(HWND hwnd, WindowEvents& events, IAccessible* standard, ClientPixels toDevice)
        : hwnd_(hwnd), events_(&events), standard_(standard), toDevice_(std::move(toDevice)) {}
    ~ClientAccessible() override { retire(); }

    // The window is going: every later call fails.
    void retire() {
        // With standard_ null, resolve() reports Gone, so every IAccessible call then fails with
        // CO_E_OBJNOTCONNECTED; a second retire() releases nothing.
        events_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    std::vector<AccessibleItem> items() const {
        std::vector<AccessibleItem> found;
        if (!events_) return found;
        // The items are asked of the window's events on each call, through Deliver, so nothing
        // here is cached between calls.
        Deliver("an accessible request", [&] { found = events_->accessibleItems(); });
        return found;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        void* found = nullptr;
        // IDispatch is answered with the IAccessible pointer, since IAccessible derives from
        // IDispatch.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible))
            found = static_cast<IAccessible*>(this);
        else if (iid == IID_IOleWindow) found = static_cast<IOleWindow*>(this);
        return Hand(found, out);
    }

    // IDispatch: readers use the interface's methods, never names.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The client area's parent is the system's to tell.
        return standard_ ? standard_->get_accParent(out) : CO_E_OBJNOTCONNECTED;
    }

    STDMETHODIMP get_accChildCount(LONG* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        *out = static_cast<LONG>(ChildWindows(hwnd_).size() + items().size());
        return S_OK;
    }

    STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        const Child c = resolve(child);
        // A child window is returned as the object the system makes for it. A drawn control
        // answers S_FALSE with null, which tells the reader to ask this object with the control's
        // child id instead.
        if (c.kind == Kind::Window) return windowObject(c.window, __uuidof(IDispatch), reinterpret_cast<void**>(out));
        if (c.kind == Kind::Item) return S_FALSE;  // a simple element, named by its child id
        return c.kind == Kind::Gone ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
    }

    STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accName(self, out); },
            [&](const AccessibleItem& item) { return Text(item.name, out); });
    }

    STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accValue(self, out); },
            [&](const AccessibleItem& item) {
                // A link's value is its address.
                return item.role == AccessibleRole::Link ? Text(item.description, out) : DISP_E_MEMBERNOTFOUND;
            });
    }

    STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accDescription(self, out); },
            [](const AccessibleItem&) { return DISP_E_MEMBERNOTFOUND; });
    }

    STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accRole(self, out); },
            [&](const AccessibleItem& item) {
                *out = ChildVariant(Role(item.role));
                return S_OK;
            });
    }

    STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accState(self, out); },
            [&](const AccessibleItem& item) {
                LONG state = 0;
                // A drawn control is hidden whenever the window is hidden or minimised: a link in
                // a minimised window reports INVISIBLE, OFFSCREEN and LINKED together.
                if (!IsWindowVisible(hwnd_) || IsIconic(hwnd_))
                    state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
                if (item.role == AccessibleRole::Link) state |= STATE_SYSTEM_LINKED;
                if (item.role == AccessibleRole::Label) state |= STATE_SYSTEM_READONLY;
                *out = ChildVariant(state);
                return S_OK;
            });
    }

    STDMETHODIMP get_accHelp(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accHelp(self, out); },
            [](const AccessibleItem&) { return DISP_E_MEMBERNOTFOUND; });
    }

    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accHelpTopic(file, self, topic); },
            [](const AccessibleItem&) { return DISP_E_MEMBERNOTFOUND; });
    }

    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accKeyboardShortcut(self, out); },
            [](const AccessibleItem&) { return DISP_E_MEMBERNOTFOUND; });
    }

    // Drawn controls never hold the keyboard: the focus is the system's to tell.
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return standard_ ? standard_->get_accFocus(out) : CO_E_OBJNOTCONNECTED;
    }

    STDMETHODIMP get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        // Nothing here can be selected, so there is never a selection to report.
        return standard_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
    }

    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->get_accDefaultAction(self, out); },
            [&](const AccessibleItem& item) {
                if (!item.hasAction) return DISP_E_MEMBERNOTFOUND;
                // Only controls with an action name one: "Jump" for a link, "Press" for anything
                // else.
                return Text(item.role == AccessibleRole::Link ? "Jump" : "Press", out);
            });
    }

    STDMETHODIMP accSelect(LONG flags, VARIANT child) override {
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->accSelect(flags, self); },
            [](const AccessibleItem&) { return DISP_E_MEMBERNOTFOUND; });
    }

    STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->accLocation(left, top, width, height, self); },
            [&](const AccessibleItem& item) {
                // The control's bounds are converted to device pixels, and only the corner is
                // moved to screen coordinates; width and height stay as converted.
                const Rect box = device(item.bounds);
                POINT origin{box.left, box.top};
                ClientToScreen(hwnd_, &origin);
                *left = origin.x;
                *top = origin.y;
                *width = box.width;
                *height = box.height;
                return S_OK;
            });
    }

    STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        const Child from = resolve(start);
        if (from.kind == Kind::Gone) return CO_E_OBJNOTCONNECTED;
        if (from.kind == Kind::None) return E_INVALIDARG;
        // From the client area itself, first child is id 1 and last is the count; at count 0, the
        // last child is id 0, which childOut refuses. Between children, next and previous move the
        // id by one: with three children, NEXT from 3 asks for 4, which resolves to None and gives
        // S_FALSE. start.lVal is valid here because resolve() accepted only VT_I4.
        const LONG count = static_cast<LONG>(ChildWindows(hwnd_).size() + items().size());
        LONG to = 0;
        if (from.kind == Kind::Self) {
            if (direction == NAVDIR_FIRSTCHILD) to = 1;
            else if (direction == NAVDIR_LASTCHILD) to = count;
            else return standard_->accNavigate(direction, start, out);  // among the window's siblings
        } else if (direction == NAVDIR_NEXT) {
            to = start.lVal + 1;
        } else if (direction == NAVDIR_PREVIOUS) {
            to = start.lVal - 1;
        } else {
            // Up, down, left and right are not answered between children.
            return S_FALSE;
        }
        return childOut(to, out);
    }

    STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        // x and y arrive in screen coordinates; p is the client-relative copy, used for the client
        // test and for the drawn controls.
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        RECT client{};
        GetClientRect(hwnd_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        const std::vector<HWND> windows = ChildWindows(hwnd_);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            RECT box{};
            GetWindowRect(windows[i], &box);
            // Child windows are tested in screen coordinates and only while visible; they take
            // precedence over drawn controls under them.
            if (IsWindowVisible(windows[i]) && PtInRect(&box, POINT{x, y}))
                return childOut(static_cast<LONG>(i + 1), out);
        }
        const std::vector<AccessibleItem> drawn = items();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Rect b = device(drawn[i].bounds);
            // Right and bottom edges are exclusive, so two adjacent controls never both claim a
            // point.
            if (p.x >= b.left && p.x < b.right() && p.y >= b.top && p.y < b.bottom())
                return childOut(static_cast<LONG>(windows.size() + i + 1), out);
        }
        *out = ChildVariant(CHILDID_SELF);
        return S_OK;
    }

    // The action runs from the message loop, as a click does: the reader's call returns
    // at once, even when the action opens a box.
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return answer(
            child, [&](IAccessible* a, VARIANT self) { return a->accDoDefaultAction(self); },
            [&](const AccessibleItem& item) {
                if (!item.hasAction) return DISP_E_MEMBERNOTFOUND;
                // The control's id travels in lParam; handle() passes it to the events when the
                // message arrives.
                return PostMessageW(hwnd_, RequestMessage(), kAction, item.id) ? S_OK : E_FAIL;
            });
    }

    // Names and values are the program's, not the reader's, to change.
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Gone means the window has been retired; None covers a non-integer variant and any id outside
    // the children.
    enum class Kind { Self, Window, Item, None, Gone };
    struct Child {
        Kind kind = Kind::None;
        HWND window = nullptr;
        AccessibleItem item;
    };

    // Ids 1 to w are child windows and w+1 to w+n drawn controls. With two windows and three
    // controls, id 4 gives index 3, minus 2, the second control. Id 0 (CHILDID_SELF) is handled
    // first, so the subtraction of 1 never wraps.
    Child resolve(const VARIANT& v) const {
        if (!standard_) return {Kind::Gone, nullptr, {}};
        if (v.vt != VT_I4) return {Kind::None, nullptr, {}};
        if (v.lVal == CHILDID_SELF) return {Kind::Self, nullptr, {}};
        const std::vector<HWND> windows = ChildWindows(hwnd_);
        if (v.lVal < 0) return {Kind::None, nullptr, {}};
        std::size_t index = static_cast<std::size_t>(v.lVal) - 1;
        if (index < windows.size()) return {Kind::Window, windows[index], {}};
        index -= windows.size();
        std::vector<AccessibleItem> drawn = items();
        if (index < drawn.size()) return {Kind::Item, nullptr, std::move(drawn[index])};
        return {Kind::None, nullptr, {}};
    }

    Rect device(const Rect& client) const { return toDevice_ ? toDevice_(client) : client; }

    HRESULT windowObject(HWND window, REFIID iid, void** out) const {
        // Only reached once handle() has found oleacc loaded, since the object is made only then.
        return OleaccFunctions().fromWindow(window, static_cast<DWORD>(OBJID_WINDOW), iid, out);
    }

    // The answer for the client area itself (the system's), for a child window (its own
    // object's) or for a drawn control.
    template <typename OnObject, typename OnItem>
    HRESULT answer(const VARIANT& child, OnObject&& onObject, OnItem&& onItem) {
        // The callback always gets CHILDID_SELF, so the system's object or a child window's object
        // answers about itself.
        const Child c = resolve(child);
        VARIANT self = ChildVariant(CHILDID_SELF);
        switch (c.kind) {
            case Kind::Self: return onObject(standard_, self);
            case Kind::Item: return onItem(c.item);
            case Kind::Window: {
                IAccessible* object = nullptr;
                // A child window's object is made for this one call and released after it; a
                // success without an object is turned into E_FAIL.
                const HRESULT made = windowObject(c.window, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
                if (FAILED(made) || !object) return FAILED(made) ? made : E_FAIL;
                const HRESULT result = onObject(object, self);
                object->Release();
                return result;
            }
            case Kind::Gone: return CO_E_OBJNOTCONNECTED;
            case Kind::None: break;
        }
        return E_INVALIDARG;
    }

    // Child `id` as a reader takes it: a child window's object, a drawn control's id.
    HRESULT childOut(LONG id, VARIANT* out) const {
        // A child window comes back as a VT_DISPATCH holding one reference for the reader; a drawn
        // control comes back as its id. Anything else, or a window whose object cannot be had, is
        // S_FALSE.
        const Child c = resolve(ChildVariant(id));
        if (c.kind == Kind::Window) {
            IDispatch* object = nullptr;
            if (FAILED(windowObject(c.window, __uuidof(IDispatch), reinterpret_cast<void**>(&object))) || !object)
                return S_FALSE;
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        if (c.kind != Kind::Item) return S_FALSE;
        *out = ChildVariant(id);
        return S_OK;
    }

    HWND hwnd_;
    WindowEvents* events_;
    // Null once retired; its presence is what every method checks for the window still being
    // there.
    IAccessible* standard_;  // the system's object for the client area, for what is not ours
    ClientPixels toDevice_;
};

// Nothing is created here: the object, oleacc and OLE wait for the first WM_GETOBJECT.
AccessibleClientArea::AccessibleClientArea(HWND window, WindowEvents& events, ClientPixels toDevice)
    : hwnd_(window), events_(events), toDevice_(std::move(toDevice)) {}

AccessibleClientArea::~AccessibleClientArea() {
    if (!object_) return;
    // Retired first, so a call still arriving fails instead of reaching events that are going
    // away. CoDisconnectObject then drops the references readers in other processes hold through
    // COM, before the window's own reference goes.
    object_->retire();
    CoDisconnectObject(static_cast<IAccessible*>(object_), 0);
    object_->Release();
}

// Nothing is returned for messages this class does not take, so the caller's default handling
// applies.
std::optional<LRESULT> AccessibleClientArea::handle(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_GETOBJECT) {
        // Object ids are negative 32-bit values and lParam is wider on 64-bit Windows, so both
        // sides are compared as DWORD.
        if (static_cast<DWORD>(l) != static_cast<DWORD>(OBJID_CLIENT)) return std::nullopt;
        const Oleacc& oleacc = OleaccFunctions();
        // OLE is begun here, on the first reader's request; without it, the request is left to the
        // default handling.
        if (!oleacc.loaded() || !UseOle()) return std::nullopt;
        if (!object_) {
            IAccessible* standard = nullptr;
            if (FAILED(oleacc.createStandard(hwnd_, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&standard))) ||
                !standard)
                return std::nullopt;
            object_ = new ClientAccessible(hwnd_, events_, standard, toDevice_);
            // The first list the reader could see: the baseline tellChanges() compares against.
            told_ = object_->items();
        }
        // The returned LRESULT carries a reference of its own; object_ keeps the window's
        // reference.
        return oleacc.lresultFromObject(__uuidof(IAccessible), w, static_cast<IAccessible*>(object_));
    }
    // RequestMessage() is 0 when registration failed, and WM_NULL must not then be taken for a
    // request.
    if (message == 0 || message != RequestMessage()) return std::nullopt;
    if (w == kAction) Deliver("an accessible action", [&] { events_.accessibleAction(static_cast<int>(l)); });
    else if (w == kChanges) tellChanges();
    return 0;
}

void AccessibleClientArea::itemsChanged() {
    // Nothing is told before a reader has asked for the object, and at most one notice is in the
    // queue at a time; changes arriving meanwhile are folded into it.
    if (!object_ || changePosted_) return;
    changePosted_ = PostMessageW(hwnd_, RequestMessage(), kChanges, 0) != 0;
}

// Same controls in the same order: each change told of the control it concerns.
// Anything else: the children are told to have changed as a whole.
void AccessibleClientArea::tellChanges() {
    // Cleared first, so a change made while events are told posts a new notice.
    changePosted_ = false;
    if (!object_) return;
    std::vector<AccessibleItem> now = object_->items();
    bool sameSet = now.size() == told_.size();
    // The same ids in the same order count as the same set; a control added, removed or moved in
    // the list makes it a reorder.
    for (std::size_t i = 0; sameSet && i < now.size(); ++i) sameSet = now[i].id == told_[i].id;
    if (!sameSet) {
        NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    } else {
        // Drawn controls are numbered after the child windows, as in resolve().
        const LONG first = static_cast<LONG>(ChildWindows(hwnd_).size()) + 1;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const LONG id = first + static_cast<LONG>(i);
            // A change of the address or of any description is told as a value change, since
            // get_accValue reports a link's description.
            if (!(now[i].bounds == told_[i].bounds))
                NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd_, OBJID_CLIENT, id);
            if (now[i].name != told_[i].name) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, id);
            if (now[i].description != told_[i].description)
                NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, id);
        }
    }
    // What was just told becomes the baseline for the next notice.
    told_ = std::move(now);
}

}  // namespace tovrin::platform::win32
