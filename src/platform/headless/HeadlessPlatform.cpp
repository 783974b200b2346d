// The in-memory platform: records calls and holds state for tests to read.
#include "platform/headless/HeadlessPlatform.h"

#include <new>

namespace tovrin::platform::headless {

namespace {
// Gives the marker up when it goes, as a process's marker goes with the process.
class HeadlessMarker : public InstanceMarker {
public:
    // Holds a reference, so the platform must outlive every marker it hands out.
    explicit HeadlessMarker(HeadlessPlatform& platform) : platform_(platform) {}
    // Clearing markerTaken lets a later createInstanceMarker return Ours again, as another process
    // could after this one ends.
    ~HeadlessMarker() override {
        platform_.markerTaken = false;
        platform_.events.push_back("instance marker released");
    }

private:
    HeadlessPlatform& platform_;
};
}  // namespace

// The outer rectangle is the client area plus the frame on each side, at the origin: a 200×100
// client with a frame of 4 gives 208×108.
HeadlessWindow::HeadlessWindow(HeadlessPlatform& owner, const WindowSpec& description, WindowEvents& windowEvents)
    : platform(owner),
      desc(description),
      events(windowEvents),
      title(description.title),
      outer{0, 0, desc.clientSize.width + 2 * desc.frameWidth, desc.clientSize.height + 2 * desc.frameWidth},
      client(desc.clientSize) {}

void HeadlessWindow::show() {
    shown = true;
    platform.events.push_back("window shown");
}

std::unique_ptr<NativeList> HeadlessWindow::createList(ListEvents& ev, const Rect& bounds) {
    auto l = std::make_unique<HeadlessList>(ev, bounds);
    // Remembers the latest list so tests can reach it; the returned pointer owns it.
    list = l.get();
    return l;
}

std::unique_ptr<NativeWebView> HeadlessWindow::createWebView(WebViewEvents& ev, const Rect& bounds) {
    auto v = std::make_unique<HeadlessWebView>(ev, bounds);
    // Remembers the latest page view in the same way as the list.
    webView = v.get();
    return v;
}

// Starts from a raster filled with the window's background, then lets the window's paint handler
// draw the whole client area onto it.
Raster HeadlessWindow::snapshot() {
    Raster raster(client.width, client.height, desc.background);
    RasterCanvas canvas(raster);
    events.paint(canvas, {0, 0, client.width, client.height});
    return raster;
}

std::unique_ptr<NativeWindow> HeadlessPlatform::createWindow(const WindowSpec& desc, WindowEvents& ev) {
    // Without a display no window is made and nothing is logged.
    if (!hasDisplay) return nullptr;
    auto w = std::make_unique<HeadlessWindow>(*this, desc, ev);
    window = w.get();
    events.push_back("window created");
    return w;
}

void HeadlessPlatform::runLoop() {
    loopRan = true;
    events.push_back("loop run");
    // Nothing to dispatch in memory: a pending quit ends the loop at once, and a
    // test drives input itself after the loop has "run".
    quitRequested = false;
}

void HeadlessPlatform::showErrorBox(const std::string& caption, const std::string& text) {
    // While failNextBoxes is positive, each error box throws bad_alloc instead of being shown and
    // counts it down, so a test can make the next N boxes fail; the failed box is neither recorded
    // nor logged.
    if (failNextBoxes > 0) {
        --failNextBoxes;
        throw std::bad_alloc();
    }
    // Records whether a quit was pending when the box came up.
    boxes.push_back({Box::Kind::Error, caption, text, quitRequested});
    events.push_back("error box: " + text);
}

void HeadlessPlatform::showNoticeBox(const std::string& caption, const std::string& text) {
    boxes.push_back({Box::Kind::Notice, caption, text, quitRequested});
    events.push_back("notice box: " + text);
}

void HeadlessPlatform::showLastResortReport(const std::string& caption, const std::string& text) {
    // A last-resort report always records false for the pending quit.
    boxes.push_back({Box::Kind::LastResort, caption, text, false});
    events.push_back("last-resort report: " + text);
}

MarkerResult HeadlessPlatform::createInstanceMarker(const std::string& title, std::function<void()> onBringForward) {
    // Every request is logged, whatever its outcome; markerUnavailable takes precedence over a
    // taken marker, and only an Ours result sets markerTaken and keeps the bring-forward handler.
    markersCreated.push_back(title);
    events.push_back("instance marker: " + title);
    if (!markerUnavailable.empty()) return MarkerResult::Unavailable(markerUnavailable);
    if (markerTaken) return MarkerResult::AnotherInstance();
    markerTaken = true;
    bringForwardHandlers.push_back(std::move(onBringForward));
    return MarkerResult::Ours(std::make_unique<HeadlessMarker>(*this));
}

}  // namespace tovrin::platform::headless
