// The client area's IAccessible on a real window with one child window: what a reader
// finds at each child id, where, what a default action does and when, what it is told
// of changes, and what it gets once the window is gone. They need a window system:
// tests/gui/wine_accessibility.py runs them on its display.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Accessible.h"

namespace tovrin::platform::win32 {
namespace {

// Every window callback is a no-op except the two accessibility ones. accessibleItems returns a
// copy of items on each call, so a test can edit items and the area sees the change at its next
// query. accessibleAction records each toolkit id it is given.
class Events : public WindowEvents {
public:
    std::vector<AccessibleItem> items;
    std::vector<int> actions;

    void paint(Canvas&, const Rect&) override {}
    void mouseDown(MouseButton, Point, Point, int) override {}
    void mouseMove(Point, Point) override {}
    void mouseEnter(Point, Point) override {}
    void mouseUp(MouseButton, Point, Point) override {}
    void mouseLeave() override {}
    void captureLost() override {}
    void clientResized(Size) override {}
    void closeRequested() override {}
    void systemColorsChanged() override {}
    std::vector<AccessibleItem> accessibleItems() override { return items; }
    void accessibleAction(int id) override { actions.push_back(id); }
};

// The area that Procedure forwards messages to. It is null before SetUp creates one and after
// closeWindow, and then every message goes to DefWindowProcW.
AccessibleClientArea* current = nullptr;

// handle returns nullopt for a message it does not answer, and that message falls through to the
// default procedure.
LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    const std::optional<LRESULT> answered = current ? current->handle(message, w, l) : std::nullopt;
    if (answered) return *answered;
    return DefWindowProcW(hwnd, message, w, l);
}

// Builds the VT_I4 child-id VARIANT that the IAccessible methods take.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Frees the BSTR after copying it and reads a null BSTR as empty, so a method that returns no text
// compares equal to L"".
std::wstring Take(BSTR text) {
    std::wstring found = text ? text : L"";
    SysFreeString(text);
    return found;
}

// Every message waiting for this thread, handled: posted actions and changes.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

struct Heard {
    DWORD event;
    LONG child;
};
std::vector<Heard> heard;

// Only events on the client object are kept, so events for other objects in the process do not
// reach the recorded list.
void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) heard.push_back({event, child});
}

class AccessibleClientAreaTest : public testing::Test {
protected:
    // The window is a 300 by 200 popup, and the listbox child covers client x 10 to 89 and y 50 to
    // 149. The three items use toolkit ids 7, 3 and 9, and each box is given as left, top, width,
    // height. The reader comes from AccessibleObjectFromWindow, which sends WM_GETOBJECT, so
    // current must already point at the area.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WNDCLASSW wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TovrinAccessibleTest";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"Disc", WS_POPUP | WS_VISIBLE, 40, 30, 300, 200, nullptr, nullptr,
                                wc.hInstance, nullptr);
        // Wine without a display makes no window: the real-window tests run these.
        if (!hwnd_) GTEST_SKIP() << "no window system";
        list_ = CreateWindowExW(0, L"LISTBOX", L"Menu", WS_CHILD | WS_VISIBLE, 10, 50, 80, 100, hwnd_, nullptr,
                                wc.hInstance, nullptr);
        ASSERT_NE(list_, nullptr);
        events_.items = {
            {7, AccessibleRole::PushButton, "Close", "", {270, 5, 20, 20}, true},
            {3, AccessibleRole::Label, "Title", "", {100, 10, 120, 20}, false},
            {9, AccessibleRole::Link, "Home", "https://example.org/", {200, 170, 40, 12}, true},
        };
        area_ = new AccessibleClientArea(hwnd_, events_);
        current = area_;
        ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&reader_))));
    }
    // Also runs after a skip: reader_ and hwnd_ are then still null, and both steps check for
    // null.
    void TearDown() override {
        if (reader_) reader_->Release();
        closeWindow();
        CoUninitialize();
    }
    // current is cleared before the area is deleted, so no message reaching Procedure in between
    // can call a freed area.
    void closeWindow() {
        current = nullptr;
        delete area_;
        area_ = nullptr;
        if (hwnd_) DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
    // accLocation and accHitTest work in screen pixels, so client points are converted through the
    // window's position.
    POINT screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(hwnd_, &p);
        return p;
    }

    Events events_;
    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    AccessibleClientArea* area_ = nullptr;
    IAccessible* reader_ = nullptr;
};

// Child 1 is the list window, children 2 to 4 the drawn controls in the toolkit's order.
TEST_F(AccessibleClientAreaTest, ChildWindowsFirstThenTheDrawnControlsWithTheirRolesNamesAndBoxes) {
    // Four children: the one child window plus the three drawn items.
    LONG count = 0;
    ASSERT_EQ(reader_->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);

    // The child window is a full object: its IDispatch maps back to the listbox handle through
    // WindowFromAccessibleObject.
    IDispatch* list = nullptr;
    ASSERT_EQ(reader_->get_accChild(Child(1), &list), S_OK);
    ASSERT_NE(list, nullptr);
    IAccessible* listObject = nullptr;
    ASSERT_TRUE(SUCCEEDED(list->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&listObject))));
    HWND listWindow = nullptr;
    EXPECT_TRUE(SUCCEEDED(WindowFromAccessibleObject(listObject, &listWindow)));
    EXPECT_EQ(listWindow, list_);
    listObject->Release();
    list->Release();

    // Reader ids 2 to 4 are positions after the child window, not the toolkit ids 7, 3 and 9. The
    // RECT's right and bottom hold width and height, matching the w and h that accLocation
    // returns.
    struct Expected {
        LONG id;
        LONG role;
        std::wstring name, value, action;
        RECT box;  // client pixels
    };
    const Expected expected[] = {
        {2, ROLE_SYSTEM_PUSHBUTTON, L"Close", L"", L"Press", {270, 5, 20, 20}},
        {3, ROLE_SYSTEM_STATICTEXT, L"Title", L"", L"", {100, 10, 120, 20}},
        {4, ROLE_SYSTEM_LINK, L"Home", L"https://example.org/", L"Jump", {200, 170, 40, 12}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        // The pointer starts as a non-null value, so the check shows that get_accChild really
        // writes null for a simple element.
        IDispatch* none = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(reader_->get_accChild(Child(e.id), &none), S_FALSE) << "a simple element";
        EXPECT_EQ(none, nullptr);
        VARIANT role;
        ASSERT_EQ(reader_->get_accRole(Child(e.id), &role), S_OK);
        EXPECT_EQ(role.vt, VT_I4);
        EXPECT_EQ(role.lVal, e.role);
        BSTR text = nullptr;
        EXPECT_EQ(reader_->get_accName(Child(e.id), &text), S_OK);
        EXPECT_EQ(Take(text), e.name);
        text = nullptr;
        // Only the text is checked here. A null and an empty BSTR both read as L"" through Take.
        reader_->get_accValue(Child(e.id), &text);
        EXPECT_EQ(Take(text), e.value);
        text = nullptr;
        reader_->get_accDefaultAction(Child(e.id), &text);
        EXPECT_EQ(Take(text), e.action);
        LONG x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(reader_->accLocation(&x, &y, &w, &h, Child(e.id)), S_OK);
        // Example: the Close box at client (270, 5) is reported at screen(270, 5) with a size of
        // 20 by 20.
        const POINT at = screen(e.box.left, e.box.top);
        EXPECT_EQ(x, at.x);
        EXPECT_EQ(y, at.y);
        EXPECT_EQ(w, e.box.right);
        EXPECT_EQ(h, e.box.bottom);
    }

    // Ids the reader kept after the controls went: refused, not misread.
    events_.items.pop_back();
    BSTR text = nullptr;
    EXPECT_EQ(reader_->get_accName(Child(4), &text), E_INVALIDARG);
    EXPECT_EQ(reader_->get_accName(Child(-3), &text), E_INVALIDARG);
    VARIANT notAnId;
    VariantInit(&notAnId);
    EXPECT_EQ(reader_->get_accName(notAnId, &text), E_INVALIDARG);
}

// The link spans x 200 to 239 and y 170 to 181. So (239, 181) is its last pixel, and (240, 181)
// falls back to the area itself. (20, 60) lies inside the listbox and comes back as that window's
// IDispatch. A point left of the client area gives S_FALSE with an empty VARIANT.
TEST_F(AccessibleClientAreaTest, HitTestFindsTheControlTheChildWindowOrTheAreaItself) {
    struct Case {
        POINT at;  // client pixels
        VARTYPE type;
        LONG id;
    };
    const Case cases[] = {
        {{275, 10}, VT_I4, 2},   // the button
        {{239, 181}, VT_I4, 4},  // the link's last pixel
        {{240, 181}, VT_I4, CHILDID_SELF},
        {{20, 60}, VT_DISPATCH, 0},  // the list window
        {{5, 5}, VT_I4, CHILDID_SELF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        const POINT p = screen(c.at.x, c.at.y);
        VARIANT found;
        ASSERT_EQ(reader_->accHitTest(p.x, p.y, &found), S_OK);
        EXPECT_EQ(found.vt, c.type);
        if (c.type == VT_I4) {
            EXPECT_EQ(found.lVal, c.id);
        }
        // Releases the IDispatch that the listbox case returns.
        VariantClear(&found);
    }
    const POINT outside = screen(-5, 5);
    VARIANT found;
    EXPECT_EQ(reader_->accHitTest(outside.x, outside.y, &found), S_FALSE);
    EXPECT_EQ(found.vt, VT_EMPTY);
}

// Where the window's device pixels are twice the toolkit's: boxes and hits in device pixels.
TEST_F(AccessibleClientAreaTest, BoxesAndHitsGoThroughTheWindowsScale) {
    // The old reader and area are dropped, and a new area is built with a scale that doubles every
    // box. current and the reader are then renewed for the new area.
    reader_->Release();
    reader_ = nullptr;
    delete area_;
    area_ = new AccessibleClientArea(hwnd_, events_, [](const Rect& r) {
        return Rect{2 * r.left, 2 * r.top, 2 * r.width, 2 * r.height};
    });
    current = area_;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&reader_))));
    // Close at toolkit (120, 5, 20, 20) becomes device (240, 10, 40, 40). Device (279, 49) is its
    // last pixel and hits child 2. Device (139, 24) would be inside the unscaled box but lies left
    // of the scaled one, so it hits the area itself.
    events_.items = {{7, AccessibleRole::PushButton, "Close", "", {120, 5, 20, 20}, true}};
    LONG x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(reader_->accLocation(&x, &y, &w, &h, Child(2)), S_OK);
    const POINT at = screen(240, 10);
    EXPECT_EQ((std::vector<LONG>{x, y, w, h}), (std::vector<LONG>{at.x, at.y, 40, 40}));
    for (const auto& [point, id] : {std::pair{screen(279, 49), 2L}, std::pair{screen(139, 24), LONG{CHILDID_SELF}}}) {
        VARIANT found;
        ASSERT_EQ(reader_->accHitTest(point.x, point.y, &found), S_OK);
        EXPECT_EQ(found.vt, VT_I4);
        EXPECT_EQ(found.lVal, id);
    }
}

// The reader's call only posts: the toolkit hears the control's own id from the loop.
TEST_F(AccessibleClientAreaTest, DefaultActionRunsFromTheLoopWithTheControlsId) {
    // Child 4 is the link, whose toolkit id is 9. S_OK comes back at once, but the id is only
    // recorded when Pump dispatches the posted message.
    EXPECT_EQ(reader_->accDoDefaultAction(Child(4)), S_OK);
    EXPECT_TRUE(events_.actions.empty()) << "not inside the reader's call";
    Pump();
    EXPECT_EQ(events_.actions, std::vector<int>{9});
    EXPECT_EQ(reader_->accDoDefaultAction(Child(3)), DISP_E_MEMBERNOTFOUND) << "a label has no action";
    Pump();
    EXPECT_EQ(events_.actions, std::vector<int>{9});
}

// Out-of-context hook events arrive as messages on this thread, which is why each change is
// followed by two Pumps. Three itemsChanged calls yield one location change for child 2 and one
// value change for child 4, because the link's fourth field is its value. Removing the first item
// shifts positions, and this is told as a single reorder of the area with no per-child events.
TEST_F(AccessibleClientAreaTest, ChangesAreToldOncePerBurstAndPerControl) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, Listen,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    heard.clear();
    events_.items[0].bounds.left = 250;
    events_.items[2].description = "https://example.org/about";
    for (int i = 0; i < 3; ++i) area_->itemsChanged();
    Pump();
    Pump();  // the events arrive as messages of their own
    const std::vector<std::pair<DWORD, LONG>> moved = {{EVENT_OBJECT_LOCATIONCHANGE, 2}, {EVENT_OBJECT_VALUECHANGE, 4}};
    std::vector<std::pair<DWORD, LONG>> got;
    for (const Heard& h : heard) got.push_back({h.event, h.child});
    EXPECT_EQ(got, moved);

    heard.clear();
    events_.items.erase(events_.items.begin());
    area_->itemsChanged();
    Pump();
    Pump();
    got.clear();
    for (const Heard& h : heard) got.push_back({h.event, h.child});
    EXPECT_EQ(got, (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_REORDER, CHILDID_SELF}}));
    UnhookWinEvent(hook);
}

// The reader still holds its reference after the area and the window are gone. Every call then
// returns a failure code instead of reaching the deleted area.
TEST_F(AccessibleClientAreaTest, AReaderHoldingTheObjectAfterTheWindowWentGetsAnError) {
    closeWindow();
    LONG count = 0;
    EXPECT_TRUE(FAILED(reader_->get_accChildCount(&count)));
    BSTR text = nullptr;
    EXPECT_TRUE(FAILED(reader_->get_accName(Child(2), &text)));
    EXPECT_TRUE(FAILED(reader_->accDoDefaultAction(Child(2))));
}

}  // namespace
}  // namespace tovrin::platform::win32
