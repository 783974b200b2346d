// The window told of a new resolution (as a per-monitor aware window moved to a finer
// monitor is): its client area and children grow by the new factor while the toolkit
// keeps its units for sizes, pointer places and repaints.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win32/Win32Window.h"

namespace tovrin::platform::win32 {
namespace {

// Keeps the dirty rectangles, pointer places and client sizes the window reports, and ignores
// every other event, so the test can check what reaches the toolkit after the resolution change.
class Recorder : public WindowEvents {
public:
    void paint(Canvas&, const Rect& dirty) override { painted.push_back(dirty); }
    void mouseDown(MouseButton, Point, Point, int) override {}
    void mouseMove(Point client, Point) override { moves.push_back(client); }
    void mouseEnter(Point, Point) override {}
    void mouseUp(MouseButton, Point, Point) override {}
    void mouseLeave() override {}
    void captureLost() override {}
    void clientResized(Size client) override { resized.push_back(client); }
    void closeRequested() override {}
    void systemColorsChanged() override {}
    std::vector<AccessibleItem> accessibleItems() override { return {}; }
    void accessibleAction(int) override {}

    std::vector<Rect> painted;
    std::vector<Point> moves;
    std::vector<Size> resized;
};

// Gives the list a listener that answers Plain to every key and mouse press.
class NoListEvents : public ListEvents {
public:
    void userSelected(int) override {}
    ListInputAnswer keyPressed(const ListKeyPress&) override { return ListInputAnswer::Plain; }
    ListInputAnswer mousePressed(MouseButton, int, int) override { return ListInputAnswer::Plain; }
};

// Reads the first child's window rectangle in screen pixels and maps it into the parent's client
// pixels; MapWindowPoints with a count of 2 treats the RECT as its two corner points.
RECT ChildBox(HWND parent) {
    HWND child = GetWindow(parent, GW_CHILD);
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

TEST(WindowScaleTest, ANewResolutionScalesTheClientAreaAndChildrenButNotTheToolkitsUnits) {
    HDC screen = GetDC(nullptr);
    const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // The expected numbers assume a starting factor of one, so that 192 pixels per inch exactly
    // doubles every size.
    if (ppi != 96) GTEST_SKIP() << "a screen of " << ppi << " pixels per inch";
    WindowSpec spec;
    spec.clientSize = {100, 80};
    spec.minOuter = {50, 50};
    spec.maxOuter = {400, 400};
    Recorder events;
    std::unique_ptr<Win32Window> window;
    try {
        window = std::make_unique<Win32Window>(spec, events);
    } catch (const std::exception&) {
        GTEST_SKIP() << "no window system";  // Wine without a display: the real-window tests run this
    }
    NoListEvents listEvents;
    // The bounds read as x, y, width, height in toolkit units: doubled, they become 20,40 to
    // 80,120 in the child box check below.
    auto list = window->createList(listEvents, {10, 20, 30, 40});
    window->show();

    // The expected 200 by 160 client is the 100 by 80 size doubled, not the size of this suggested
    // rectangle.
    RECT suggested{50, 60, 400, 400};
    SendMessageW(window->handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(window->handle(), &client);
    EXPECT_EQ((std::vector<LONG>{client.right, client.bottom}), (std::vector<LONG>{200, 160}));
    EXPECT_EQ(window->clientSize(), (Size{100, 80}));
    // The toolkit's client size is still 100 by 80, so no resize is reported.
    EXPECT_TRUE(events.resized.empty());
    const RECT child = ChildBox(window->handle());
    EXPECT_EQ((std::vector<LONG>{child.left, child.top, child.right, child.bottom}),
              (std::vector<LONG>{20, 40, 80, 120}));
    // Doubled, 5,5 with size 10,10 lands at 10,10 to 30,30 in device pixels.
    list->setBounds({5, 5, 10, 10});
    const RECT moved = ChildBox(window->handle());
    EXPECT_EQ((std::vector<LONG>{moved.left, moved.top, moved.right, moved.bottom}),
              (std::vector<LONG>{10, 10, 30, 30}));

    // Runs any pending paint now, so that clearing the list below leaves only the repaint this
    // test asks for.
    UpdateWindow(window->handle());

    // Device pixels to the toolkit's units, rounded down; a repaint covers whole units.
    SendMessageW(window->handle(), WM_MOUSEMOVE, 0, MAKELPARAM(41, 21));
    // 41/2 rounds down to 20 and 21/2 to 10.
    EXPECT_EQ(events.moves, (std::vector<Point>{{20, 10}}));
    events.painted.clear();
    RECT piece{3, 5, 7, 6};
    InvalidateRect(window->handle(), &piece, FALSE);
    UpdateWindow(window->handle());
    // The corners 3,5 round down to 1,2 and 7,6 round up to 4,3, giving width 3 and height 1.
    EXPECT_EQ(events.painted, (std::vector<Rect>{{1, 2, 3, 1}}));
    window->invalidate({10, 10, 5, 5});
    RECT dirty{};
    // Passing FALSE reads the pending region without erasing it; 10,10 with size 5,5 doubles to
    // 20,20 to 30,30.
    GetUpdateRect(window->handle(), &dirty, FALSE);
    EXPECT_EQ((std::vector<LONG>{dirty.left, dirty.top, dirty.right, dirty.bottom}),
              (std::vector<LONG>{20, 20, 30, 30}));
}

}  // namespace
}  // namespace tovrin::platform::win32
