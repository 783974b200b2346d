// The GTK top-level window: construction, geometry, state and the native children.
#include "platform/gtk/GtkNativeWindow.h"

#include <cstring>

#include "platform/gtk/BenchTrace.h"
#include "platform/gtk/GtkClientArea.h"
#include "platform/gtk/GtkCursors.h"
#include "platform/gtk/GtkNativeList.h"
#include "platform/gtk/GtkNativeWebView.h"
#include "platform/gtk/GtkPlatform.h"
#include "platform/gtk/GtkWindow.h"

namespace tovrin::platform::gtk {

std::unique_ptr<NativeWindow> CreateGtkWindow(const WindowSpec& desc, WindowEvents& events) {
    return std::make_unique<GtkNativeWindow>(desc, events);
}

GtkNativeWindow::GtkNativeWindow(const WindowSpec& desc, WindowEvents& events) : spec_(desc), events_(events) {
    // Outer size is the client size plus the frame on both sides of each axis: a 640×480 client
    // with a frameWidth of 4 gives 648×488 at the origin, until a move or the window system's
    // report sets the place.
    outer_ = {0, 0, spec_.clientSize.width + 2 * spec_.frameWidth, spec_.clientSize.height + 2 * spec_.frameWidth};
    client_size_ = spec_.clientSize;

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Our own reference keeps the window object valid through teardown; the destructor drops it
    // last, after gtk_widget_destroy.
    g_object_ref_sink(window_);
    GtkWindow* w = GTK_WINDOW(window_);
    // The window system draws no frame: the sizing frame is painted and driven by the window's own
    // handlers.
    gtk_window_set_decorated(w, FALSE);
    gtk_widget_set_app_paintable(window_, TRUE);
    gtk_window_set_title(w, spec_.title.c_str());
    gtk_window_set_default_size(w, outer_.width, outer_.height);
    GdkGeometry limits{};
    limits.min_width = spec_.minOuter.width;
    limits.min_height = spec_.minOuter.height;
    limits.max_width = spec_.maxOuter.width;
    limits.max_height = spec_.maxOuter.height;
    // Both hints bound the outer size, frame included, so the client area can never shrink below
    // the minimum less twice the frame width.
    gtk_window_set_geometry_hints(w, nullptr, &limits, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    // The frame's own areas take the presses on it (GtkNativeWindowFrame.cpp); the
    // window itself gets the motion and the release of a resize that it drives.
    gtk_widget_add_events(window_, GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);

    client_ = NewClientArea(events_);
    // Margins equal to the frame width leave a band around the layout on every side, where the
    // frame is drawn and its areas take presses.
    gtk_widget_set_margin_start(client_, spec_.frameWidth);
    gtk_widget_set_margin_end(client_, spec_.frameWidth);
    gtk_widget_set_margin_top(client_, spec_.frameWidth);
    gtk_widget_set_margin_bottom(client_, spec_.frameWidth);
    gtk_widget_set_hexpand(client_, TRUE);
    gtk_widget_set_vexpand(client_, TRUE);
    gtk_widget_add_events(client_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                       GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
    gtk_container_add(GTK_CONTAINER(window_), client_);
    gtk_widget_show(client_);
    // Signals are connected once client_ exists, since handlers go on both the window and the
    // client area and the destructor disconnects them from both.
    connectSignals();
    TraceFirstFrame(window_);
}

GtkNativeWindow::~GtkNativeWindow() {
    // An engine start still queued would otherwise run its idle callback on a window that is gone.
    if (engine_start_) g_source_remove(engine_start_);
    DetachClientArea(client_);
    endFrameResize();
    destroyFrameAreas();
    // Teardown passes false: a lost capture is not reported to the toolkit while the window is
    // being destroyed.
    dropCapture(false);
    // Handlers are disconnected before the destroy so that it sends no events into this
    // half-dismantled object.
    g_signal_handlers_disconnect_by_data(client_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
}

void GtkNativeWindow::setTitle(const std::string& title) {
    spec_.title = title;
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
}

void GtkNativeWindow::setIcon(const Raster& icon) {
    // An empty raster clears the icon rather than building a zero-sized pixbuf.
    if (icon.empty()) {
        gtk_window_set_icon(GTK_WINDOW(window_), nullptr);
        return;
    }
    // RGB with alpha at 8 bits a sample gives 4 bytes a pixel; rows may be padded, so the row
    // stride steps y, not 4 × width.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height);
    guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const Rgba& p = icon.at(x, y);
            // Example: with a stride of 64, pixel (3, 2) starts at byte 2 × 64 + 4 × 3 = 140;
            // widening y first keeps the product from overflowing int.
            guchar* d = data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x;
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
            d[3] = p.a;
        }
    gtk_window_set_icon(GTK_WINDOW(window_), pixbuf);
    // The window takes its own reference to the pixbuf, so ours is dropped here.
    g_object_unref(pixbuf);
}

Rect GtkNativeWindow::outerBounds() const { return outer_; }

Size GtkNativeWindow::clientSize() const { return client_size_; }

void GtkNativeWindow::move(Point p) {
    gtk_window_move(GTK_WINDOW(window_), p.x, p.y);
    // Until it is mapped no configure report comes back: the request is the place.
    if (!gtk_widget_get_mapped(window_)) {
        // Once the window is mapped, outer_ changes only from the window system's reports.
        outer_.left = p.x;
        outer_.top = p.y;
    }
}

void GtkNativeWindow::show() {
    if (!shown_) {
        shown_ = true;
        // The page views start after the first frame, which so never waits for WebKit.
        g_signal_connect_after(window_, "draw", G_CALLBACK(onFirstFrameDrawn), this);
        gtk_widget_show(window_);
        return;
    }
    // Later calls only raise the window and give it the focus; the first-frame hook is connected
    // once.
    gtk_window_present(GTK_WINDOW(window_));
}

gboolean GtkNativeWindow::onFirstFrameDrawn(GtkWidget* window, cairo_t*, gpointer self) {
    // Disconnected at once, so only the first frame schedules the engines.
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&onFirstFrameDrawn), self);
    // Ahead of everything but input and drawing: the page starts as soon as it can.
    static_cast<GtkNativeWindow*>(self)->engine_start_ = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<GtkNativeWindow*>(data);
            // Cleared before anything else, so the destructor never removes a source that has
            // already run.
            w->engine_start_ = 0;
            // The frame goes to the display before loading WebKit holds up the program.
            gdk_display_flush(gtk_widget_get_display(w->window_));
            // A copy that has handed over to a running one and quits never loads WebKit.
            if (!QuitPendingOnGtk()) GtkNativeWebView::StartEnginesIn(GTK_LAYOUT(w->client_));
            return G_SOURCE_REMOVE;
        },
        self, nullptr);
    return FALSE;
}

void GtkNativeWindow::iconify() { gtk_window_iconify(GTK_WINDOW(window_)); }

void GtkNativeWindow::restoreOrRaise() {
    // present alone may leave an iconified window down, so it is restored first.
    if (iconified_) gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_present(GTK_WINDOW(window_));
}

void GtkNativeWindow::invalidate(const Rect& r) {
    // Example: r = {-10, 0, 30, 20} in a 100×50 client is cut to {0, 0, 20, 20}; a rectangle
    // wholly outside queues nothing.
    Rect visible = r.intersect({0, 0, client_size_.width, client_size_.height});
    if (visible.empty()) return;
    gtk_widget_queue_draw_area(client_, visible.left, visible.top, visible.width, visible.height);
}

void GtkNativeWindow::setCursor(Cursor cursor) {
    // cursor_ keeps the choice even while the client area is unrealized and has no window to show
    // it on.
    if (cursor == cursor_) return;
    cursor_ = cursor;
    applyClientCursor();
}

void GtkNativeWindow::applyClientCursor() {
    if (!gtk_widget_get_realized(client_)) return;
    SetWindowCursor(gtk_layout_get_bin_window(GTK_LAYOUT(client_)), cursor_);
}

void GtkNativeWindow::captureMouse() {
    if (grabbed_ || !gtk_widget_get_realized(client_)) return;
    GdkWindow* bin = gtk_layout_get_bin_window(GTK_LAYOUT(client_));
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(bin));
    // The current event ties the grab to the press that caused it; our copy is freed after the
    // grab.
    GdkEvent* current = gtk_get_current_event();
    // Only the pointer: the keyboard stays with whatever has the focus.
    GdkGrabStatus status =
        gdk_seat_grab(seat, bin, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, current, nullptr, nullptr);
    if (current) gdk_event_free(current);
    // A failed grab leaves grabbed_ false, so dropCapture never ungrabs what it does not hold.
    grabbed_ = status == GDK_GRAB_SUCCESS;
}

void GtkNativeWindow::releaseMouse() { dropCapture(false); }

void GtkNativeWindow::dropCapture(bool tellToolkit) {
    // Held buttons count too: a drag without an explicit grab still reports its loss when asked.
    bool had = grabbed_ || buttons_down_ > 0;
    if (grabbed_) {
        grabbed_ = false;
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(client_));
        gdk_seat_ungrab(seat);
    }
    buttons_down_ = 0;
    if (tellToolkit && had) events_.captureLost();
}

void GtkNativeWindow::accessibleItemsChanged() { ClientAreaItemsChanged(client_); }

std::unique_ptr<NativeList> GtkNativeWindow::createList(ListEvents& events, const Rect& bounds) {
    // Both children are placed in the client layout, so their bounds are client coordinates and
    // they are cut off at its edges.
    return std::make_unique<GtkNativeList>(GTK_LAYOUT(client_), events, bounds, spec_.system);
}

std::unique_ptr<NativeWebView> GtkNativeWindow::createWebView(WebViewEvents& events, const Rect& bounds) {
    return std::make_unique<GtkNativeWebView>(GTK_LAYOUT(client_), events, bounds);
}

}  // namespace tovrin::platform::gtk
