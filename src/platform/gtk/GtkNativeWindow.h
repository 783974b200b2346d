// The platform's top-level window on GTK 3: an undecorated GtkWindow whose client
// area is a GtkLayout inside a drawn sizing frame. The layout is painted through the
// window's events and holds the native children (list, page view) at client
// coordinates, cut off at the client area's edges.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "platform/FrameEdges.h"
#include "platform/Platform.h"

namespace tovrin::platform::gtk {

class GtkNativeWindow : public NativeWindow {
public:
    GtkNativeWindow(const WindowSpec& desc, WindowEvents& events);
    ~GtkNativeWindow() override;
    GtkNativeWindow(const GtkNativeWindow&) = delete;
    GtkNativeWindow& operator=(const GtkNativeWindow&) = delete;

    void setTitle(const std::string& title) override;
    void setIcon(const Raster& icon) override;
    Rect outerBounds() const override;
    Size clientSize() const override;
    void move(Point outerTopLeft) override;
    void show() override;
    void iconify() override;
    bool iconified() const override { return iconified_; }
    void restoreOrRaise() override;
    void invalidate(const Rect& client) override;
    void setCursor(Cursor cursor) override;
    void captureMouse() override;
    void releaseMouse() override;
    void accessibleItemsChanged() override;
    std::unique_ptr<NativeList> createList(ListEvents& events, const Rect& bounds) override;
    std::unique_ptr<NativeWebView> createWebView(WebViewEvents& events, const Rect& bounds) override;

    GtkWindow* gtkWindow() const { return GTK_WINDOW(window_); }

private:
    void connectSignals();
    void applyClientCursor();
    void dropCapture(bool tellToolkit);

    // Signal handlers (GtkNativeWindowSignals.cpp).
    static gboolean onFrameDraw(GtkWidget*, cairo_t*, gpointer self);
    static gboolean onClientDraw(GtkWidget*, cairo_t*, gpointer self);
    static gboolean onFramePress(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onFrameMotion(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean onFrameRelease(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onFrameGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer self);
    static void onFrameRealize(GtkWidget*, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer self);
    static void onClientRealize(GtkWidget*, gpointer self);
    static void onClientAllocate(GtkWidget*, GdkRectangle*, gpointer self);
    static gboolean onClientPress(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onClientRelease(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onClientMotion(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean onClientEnter(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onClientLeave(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer self);
    static void onGrabNotify(GtkWidget*, gboolean wasGrabbed, gpointer self);
    static gboolean onFirstFrameDrawn(GtkWidget*, cairo_t*, gpointer self);

    bool isClientEvent(GdkWindow* w) const;
    // The frame's areas and resizing: GtkNativeWindowFrame.cpp.
    void placeFrameAreas(Size outer);
    void destroyFrameAreas();
    void beginFrameResize(FrameEdge edge, GdkEventButton* press);
    void endFrameResize();

    // An input-only window over one area of the frame, showing its resize arrow.
    struct FrameArea {
        GdkWindow* window;
        FrameEdge edge;
    };

    // A resize by the frame that the window drives itself: the edge pressed, the
    // outer bounds and the pointer's screen position at the press.
    struct FrameResize {
        FrameEdge edge;
        Rect start;
        Point pressed;
    };

    WindowSpec spec_;
    WindowEvents& events_;
    GtkWidget* window_ = nullptr;
    GtkWidget* client_ = nullptr;  // a GtkLayout (GtkClientArea.h)
    Rect outer_;                   // as the window system last reported it
    Size client_size_;
    bool shown_ = false;
    bool iconified_ = false;
    bool grabbed_ = false;  // our explicit pointer grab is in force
    int buttons_down_ = 0;  // presses on the client area not yet released
    Cursor cursor_ = Cursor::Arrow;
    std::vector<FrameArea> frame_areas_;  // while the window is realized
    std::optional<FrameResize> resize_;
    guint engine_start_ = 0;  // the page views' start, due once the first frame is out
};

}  // namespace tovrin::platform::gtk
