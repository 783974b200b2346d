// A headless platform, in memory, for the unit tests and the disc checker: it records what
// the program asked of it (boxes shown, navigations, shell opens, window moves) so a test
// reads like a transcript, and lets the caller drive input events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/RasterCanvas.h"

namespace tovrin::platform::headless {

class HeadlessPlatform;

class HeadlessList : public NativeList {
public:
    explicit HeadlessList(ListEvents& listEvents, Rect at) : events(listEvents), bounds(at) {}
    void setBounds(const Rect& r) override { bounds = r; }
    void setItems(const std::vector<std::string>& i) override {
        items = i;
        ++itemSets;
    }
    void appendItem(const std::string& item) override { items.push_back(item); }
    void setColors(Rgba bg, Rgba fg) override {
        background = bg;
        text = fg;
    }
    void setFont(const FontSpec& f) override { font = f; }
    void setSelected(int index) override { selected = index; }
    void setCursor(Cursor c) override { cursor = c; }
    void setAccessibleName(const std::string& name) override { accessibleName = name; }

    // Test input: a user's selection by mouse or keys.
    void userSelects(int index) {
        selected = index;
        events.userSelected(index);
    }
    ListInputAnswer press(ListKey key, bool ctrl = false) { return events.keyPressed({key, "", ctrl, false}); }
    ListInputAnswer types(const std::string& utf8, bool ctrl = false) {
        return events.keyPressed({ListKey::Other, utf8, ctrl, false});
    }
    ListInputAnswer typesBackspace() { return press(ListKey::Backspace); }
    // The second press of a double click on a row.
    ListInputAnswer doubleClicks(int row) { return events.mousePressed(MouseButton::Left, row, 2); }

    ListEvents& events;
    Rect bounds;
    std::vector<std::string> items;
    int itemSets = 0;  // times the whole list was given
    Rgba background, text;
    FontSpec font;
    int selected = -1;
    Cursor cursor = Cursor::Arrow;
    std::string accessibleName;
};

class HeadlessWebView : public NativeWebView {
public:
    HeadlessWebView(WebViewEvents& viewEvents, Rect at) : events(viewEvents), bounds(at) {}
    void setBounds(const Rect& r) override { bounds = r; }
    bool navigate(const std::string& target) override {
        navigations.push_back(target);
        return !refuseNavigation;
    }
    // Test input: a page leads the view to address; true when the view goes there.
    bool pageNavigates(const std::string& address) { return events.pageNavigates(address); }
    // Test input: a page reads the file a path names; true when the view may.
    bool pageReads(const std::string& path) { return events.pageMayRead(path); }

    WebViewEvents& events;
    Rect bounds;
    std::vector<std::string> navigations;
    bool refuseNavigation = false;
};

class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(HeadlessPlatform& platform, const WindowSpec& desc, WindowEvents& events);
    void setTitle(const std::string& t) override { title = t; }
    void setIcon(const Raster& i) override { icon = i; }
    Rect outerBounds() const override { return outer; }
    Size clientSize() const override { return client; }
    void move(Point p) override {
        outer.left = p.x;
        outer.top = p.y;
        moves.push_back(p);
    }
    void show() override;
    void iconify() override {
        isIconified = true;
        ++iconifyCount;
    }
    bool iconified() const override { return isIconified; }
    void restoreOrRaise() override {
        if (isIconified) isIconified = false;
        else ++raiseCount;
    }
    void invalidate(const Rect&) override { ++invalidations; }
    void setCursor(Cursor c) override { cursor = c; }
    void captureMouse() override { captured = true; }
    void releaseMouse() override { captured = false; }
    void accessibleItemsChanged() override { ++accessibilityChanges; }
    std::unique_ptr<NativeList> createList(ListEvents& events, const Rect& bounds) override;
    std::unique_ptr<NativeWebView> createWebView(WebViewEvents& events, const Rect& bounds) override;

    // Paints the whole client area onto a fresh raster, as the screen would show it.
    Raster snapshot();

    HeadlessPlatform& platform;
    WindowSpec desc;
    WindowEvents& events;
    std::string title;
    Raster icon;
    Rect outer;
    Size client;
    bool shown = false;
    bool isIconified = false;
    int iconifyCount = 0;
    int raiseCount = 0;
    int invalidations = 0;
    int accessibilityChanges = 0;
    bool captured = false;
    Cursor cursor = Cursor::Arrow;
    std::vector<Point> moves;
    HeadlessList* list = nullptr;        // the last list created
    HeadlessWebView* webView = nullptr;  // the last page view created
};

class HeadlessPlatform : public Platform {
public:
    std::string executablePath() override { return exePath; }
    std::vector<std::string> arguments() override { return args; }
    Rect screenArea() override { return screen; }
    int screenPixelsPerInch() override { return pixelsPerInch; }
    // The fixed scheme answers unless a test gives the system a scheme of its own.
    std::optional<Rgba> systemColor(int index) override {
        const auto found = systemScheme.find(index);
        return found == systemScheme.end() ? std::nullopt : std::optional<Rgba>(found->second);
    }
    std::uint32_t tickCount() override { return ticks; }

    std::unique_ptr<NativeWindow> createWindow(const WindowSpec& desc, WindowEvents& events) override;
    void runLoop() override;
    void postQuit() override { quitRequested = true; }
    bool quitPending() override { return quitRequested; }

    void showErrorBox(const std::string& caption, const std::string& text) override;
    void showNoticeBox(const std::string& caption, const std::string& text) override;
    void showLastResortReport(const std::string& caption, const std::string& text) override;
    void raiseOpenBox() override { ++boxRaises; }
    FolderChoice chooseFolder(const std::string& title) override {
        events.push_back("folder chooser: " + title);
        return folderChoice;
    }
    void shellOpen(const std::string& target) override { shellOpens.push_back(target); }

    MarkerResult createInstanceMarker(const std::string& title, std::function<void()> onBringForward) override;
    void askPreviousToComeForward(const std::string& title) override { comeForwardRequests.push_back(title); }

    // Settings a test may change.
    std::string exePath = "/disc/tovrin";
    std::vector<std::string> args;
    FolderChoice folderChoice;  // what the folder chooser answers
    Rect screen{0, 0, 1024, 768};
    int pixelsPerInch = 96;
    std::map<int, Rgba> systemScheme;  // system colour index -> the system's current colour
    std::uint32_t ticks = 0;
    bool markerTaken = false;       // another instance holds the marker
    std::string markerUnavailable;  // set: the marker cannot be had, for this reason
    bool hasDisplay = true;         // false: no window can be created
    int failNextBoxes = 0;          // boxes that run out of memory before they are shown

    // The transcript.
    struct Box {
        enum class Kind { Error, Notice, LastResort } kind;
        std::string caption;
        std::string text;
        bool closedAtOnce;  // a quit was pending when it was shown
        friend bool operator==(const Box&, const Box&) = default;
    };
    std::vector<Box> boxes;
    int boxRaises = 0;
    std::vector<std::string> shellOpens;
    std::vector<std::string> comeForwardRequests;
    std::vector<std::string> markersCreated;
    std::vector<std::function<void()>> bringForwardHandlers;
    std::vector<std::string> events;  // one line per notable call, in order
    bool quitRequested = false;
    bool loopRan = false;
    HeadlessWindow* window = nullptr;  // the last window created
};

}  // namespace tovrin::platform::headless
