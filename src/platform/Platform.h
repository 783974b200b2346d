// The narrow interface the program needs from a window system and the OS.
// platform/gtk implements it on GTK 3 / WebKitGTK / Cairo, platform/headless in memory.
// No window-system type appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Raster.h"

namespace tovrin::platform {

enum class MouseButton { Left, Right, Middle };
// The resize arrows are the drawn sizing frame's (platform/FrameEdges.h), one for
// each edge and corner it resizes by.
enum class Cursor {
    Arrow,
    HandPoint,
    SizeNorthWest,
    SizeNorth,
    SizeNorthEast,
    SizeWest,
    SizeEast,
    SizeSouthWest,
    SizeSouth,
    SizeSouthEast,
};

// What a screen reader is told of a control drawn on the window's surface. Native
// children (list, page view) describe themselves through their own toolkit.
enum class AccessibleRole { PushButton, Link, Label };

struct AccessibleItem {
    int id = 0;  // the same control keeps its id while the window lives
    AccessibleRole role = AccessibleRole::Label;
    std::string name;
    std::string description;  // a link's address; empty for the others
    Rect bounds;              // client pixels
    bool hasAction = false;   // a default action that does what a click does
    friend bool operator==(const AccessibleItem&, const AccessibleItem&) = default;
};

// What a native top-level window reports to the toolkit. Coordinates are client-area
// pixels; while the mouse is captured they may lie outside the client area.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void paint(Canvas& canvas, const Rect& dirty) = 0;
    // clickCount: 1 for a single press, 2 for the second press of a double click.
    virtual void mouseDown(MouseButton button, Point client, Point screen, int clickCount) = 0;
    virtual void mouseMove(Point client, Point screen) = 0;
    // The pointer came onto the client surface (from outside, or from a native child)
    // without moving on it yet, as when the window appears under a still pointer.
    virtual void mouseEnter(Point client, Point screen) = 0;
    virtual void mouseUp(MouseButton button, Point client, Point screen) = 0;
    virtual void mouseLeave() = 0;
    virtual void captureLost() = 0;  // the system took the capture away
    virtual void clientResized(Size client) = 0;
    virtual void closeRequested() = 0;  // window manager's close
    // The system's colour scheme changed: colours taken from it are to be taken again.
    virtual void systemColorsChanged() = 0;
    // The drawn controls a screen reader sees, in reading order.
    virtual std::vector<AccessibleItem> accessibleItems() = 0;
    // A screen reader asked for an item's default action.
    virtual void accessibleAction(int id) = 0;
};

// A key pressed while the native list has the focus, as the list reports it.
enum class ListKey { Up, Down, PageUp, PageDown, Home, End, Enter, Backspace, Tab, Modifier, Other };
struct ListKeyPress {
    ListKey key = ListKey::Other;
    std::string text;  // the printable character the key types (UTF-8), if any
    bool ctrl = false;
    bool alt = false;
};

// What the native list does with a key or a press once the toolkit has seen it.
enum class ListInputAnswer {
    Done,    // nothing more
    Plain,   // its own moving or selecting, with Ctrl ignored (this list never
             // moves the focus alone or takes a row out of the selection)
    PassOn,  // the window's own handling (Tab moves the focus on)
};

// What the native menu list reports to the toolkit. The native list decides
// nothing: no type-ahead, no keys of its own beyond what the toolkit answers.
class ListEvents {
public:
    virtual ~ListEvents() = default;
    virtual void userSelected(int index) = 0;  // its selection, changed by the user's Plain input
    virtual ListInputAnswer keyPressed(const ListKeyPress& key) = 0;
    // row: the row under the press, -1 below the last; clickCount 2 for the second
    // press of a double click.
    virtual ListInputAnswer mousePressed(MouseButton button, int row, int clickCount) = 0;
};

// A list control of the native toolkit; the toolkit owns the items, this shows them.
class NativeList {
public:
    virtual ~NativeList() = default;
    virtual void setBounds(const Rect& r) = 0;
    virtual void setItems(const std::vector<std::string>& items) = 0;
    // One item more at the end: a list of thousands is filled one item at a time
    // without being rebuilt each time.
    virtual void appendItem(const std::string& item) = 0;
    virtual void setColors(Rgba background, Rgba text) = 0;
    virtual void setFont(const FontSpec& font) = 0;
    // Sets the selection without reporting it; -1 clears it.
    virtual void setSelected(int index) = 0;
    virtual void setCursor(Cursor cursor) = 0;
    // The name a screen reader gives the list; a backend without one ignores it.
    virtual void setAccessibleName(const std::string&) {}
};

// What the page view reports to the toolkit and asks of it.
class WebViewEvents {
public:
    virtual ~WebViewEvents() = default;
    // A page leads the view's main page to an address (a link, a script, a form, a
    // refresh, a new window), before anything is asked of that address. True when the
    // view itself shows it (a file, a page the view makes itself); false keeps the view
    // where it is, the address handed to its program or refused. Frames inside a page
    // are not asked about: they stay on the disc.
    virtual bool pageNavigates(const std::string& address) = 0;
    // Whether the view may read the file or folder a path names, for the page it shows
    // or anything a page loads; asked at every read. A refused file is answered as a
    // missing one.
    virtual bool pageMayRead(const std::string& path) = 0;
};

// A page view. It shows pages and keeps nothing: no cookie, storage or cache
// outlives the run, and no download is saved. Nothing it shows reaches the network.
class NativeWebView {
public:
    virtual ~NativeWebView() = default;
    virtual void setBounds(const Rect& r) = 0;
    // A local file path or address; returns at once; false when the view refuses it.
    virtual bool navigate(const std::string& target) = 0;
};

// The desktop colours of what the window system draws around and in the controls:
// 3-D edges (the sizing frame, the list's sunken edge) and the selected entry.
struct SystemPalette {
    Rgba face, light, highlight, shadow, darkShadow;
    Rgba selection, selectionText;
};

struct WindowSpec {
    std::string title;
    // The client size the window opens with: the toolkit has already held it within the
    // limits below.
    Size clientSize{629, 480};
    int frameWidth = 4;  // the drawn sizing frame on each side
    // The limits of the outer size, frame included, that a resize by the frame keeps to.
    Size minOuter{629, 454};
    Size maxOuter{637, 488};
    Rgba background{212, 208, 200, 255};
    SystemPalette system;  // for the window and the native controls in it
};

// A top-level window without decorations of the window manager.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setIcon(const Raster& icon) = 0;
    virtual Rect outerBounds() const = 0;  // screen position and outer size
    virtual Size clientSize() const = 0;
    // Also before the first show, which then shows the window there.
    virtual void move(Point outerTopLeft) = 0;
    virtual void show() = 0;  // a later show brings the window forward
    virtual void iconify() = 0;
    virtual bool iconified() const = 0;
    virtual void restoreOrRaise() = 0;  // deiconify when iconified, else raise
    virtual void invalidate(const Rect& client) = 0;
    virtual void setCursor(Cursor cursor) = 0;
    virtual void captureMouse() = 0;
    virtual void releaseMouse() = 0;
    // The drawn controls' accessible items changed (a box moved, hid or showed, a
    // caption changed); a backend without a screen reader bridge ignores it.
    virtual void accessibleItemsChanged() {}
    virtual std::unique_ptr<NativeList> createList(ListEvents& events, const Rect& bounds) = 0;
    virtual std::unique_ptr<NativeWebView> createWebView(WebViewEvents& events, const Rect& bounds) = 0;
};

// Holds the per-user instance marker while it lives.
class InstanceMarker {
public:
    virtual ~InstanceMarker() = default;
};

// What the system said about the instance marker. The platform only reports; what
// the program does about each outcome is decided above it.
struct MarkerResult {
    enum class Found {
        Ours,             // this process holds it now: `marker` keeps it
        AnotherInstance,  // an instance of this program of the same user holds it
        Unavailable,      // it cannot be had, for `reason`
    };
    Found found = Found::Unavailable;
    std::unique_ptr<InstanceMarker> marker;
    std::string reason;  // the system's words, when unavailable

    static MarkerResult Ours(std::unique_ptr<InstanceMarker> held) { return {Found::Ours, std::move(held), {}}; }
    static MarkerResult AnotherInstance() { return {Found::AnotherInstance, nullptr, {}}; }
    static MarkerResult Unavailable(std::string why) { return {Found::Unavailable, nullptr, std::move(why)}; }
};

// What the system's folder chooser came back with.
struct FolderChoice {
    enum class Outcome { Chosen, Cancelled, NoChooser } outcome = Outcome::NoChooser;
    std::string folder;  // the chosen folder's path, when chosen
};

class Platform {
public:
    virtual ~Platform() = default;

    // Process and system facts.
    virtual std::string executablePath() = 0;  // full path of the running program
    // The command line's arguments after the program's name, as UTF-8.
    virtual std::vector<std::string> arguments() = 0;
    // The screen a window is shown on first (the primary monitor), in screen pixels.
    virtual Rect screenArea() = 0;
    virtual int screenPixelsPerInch() = 0;
    // The colour the system's current scheme gives a system colour index (numbered as
    // Windows numbers them: 5 window, 13 highlight, 15 button face …); none where the
    // system has no such scheme, and the program's fixed scheme answers instead.
    virtual std::optional<Rgba> systemColor(int) { return std::nullopt; }
    virtual std::uint32_t tickCount() = 0;  // milliseconds, monotonic

    // Windows and the message loop.
    // nullptr when there is no window system to show it on (no display).
    virtual std::unique_ptr<NativeWindow> createWindow(const WindowSpec& desc, WindowEvents& events) = 0;
    virtual void runLoop() = 0;   // until a quit has been taken
    virtual void postQuit() = 0;  // returns at once
    virtual bool quitPending() = 0;

    // Modal boxes: return when closed, or at once while a quit is pending.
    virtual void showErrorBox(const std::string& caption, const std::string& text) = 0;
    virtual void showNoticeBox(const std::string& caption, const std::string& text) = 0;
    virtual void showLastResortReport(const std::string& caption, const std::string& text) = 0;
    // Brings the box that is open, if any, to the front (nothing where boxes keep
    // themselves in front).
    virtual void raiseOpenBox() {}
    // The system's own dialog for choosing one folder, modal, titled as given; returns
    // when it is closed. A system without one answers NoChooser at once.
    virtual FolderChoice chooseFolder(const std::string&) { return {}; }

    // Opens a file or address: an executable file is started directly without
    // arguments, anything else goes to the default application. Never a shell.
    virtual void shellOpen(const std::string& target) = 0;

    // Single instance per title and user. onBringForward runs on the loop when a
    // later instance asks this one to come forward.
    virtual MarkerResult createInstanceMarker(const std::string& title, std::function<void()> onBringForward) = 0;
    virtual void askPreviousToComeForward(const std::string& title) = 0;

    // The disc folder the program serves as if it stood in it, ending in a separator;
    // empty: the executable's own folder. Set once at start.
    void setDiscFolder(std::string folder) { discFolder_ = std::move(folder); }
    const std::string& discFolder() const { return discFolder_; }

private:
    std::string discFolder_;
};

}  // namespace tovrin::platform
