// A bare undecorated top-level window: title, size, background, show centred,
// iconify, restore-or-raise and the window manager's close. Nothing else yet.
#include "platform/gtk/GtkPlainWindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace tovrin::platform::gtk {

namespace {

// Wraps one GTK top-level window that the object owns from construction to destruction, forwarding
// the close request and tracking the iconified state from GTK signals; every signal handler gets
// this object as its data pointer.
class PlainWindow : public NativeWindow {
public:
    PlainWindow(const WindowSpec& spec, WindowEvents& events) : spec_(spec), events_(events) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // Sinking the floating reference makes this object own the window, so it stays valid after
        // gtk_widget_destroy until the destructor's unref.
        g_object_ref_sink(window_);
        gtk_window_set_title(GTK_WINDOW(window_), spec.title.c_str());
        gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
        gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
        // The outer size is the client size plus the frame on both sides, kept within the spec's
        // limits: a client width of 400 with frameWidth 4 gives 408. std::clamp needs minOuter no
        // larger than maxOuter.
        int width = std::clamp(spec.clientSize.width + 2 * spec.frameWidth, spec.minOuter.width, spec.maxOuter.width);
        int height = std::clamp(spec.clientSize.height + 2 * spec.frameWidth, spec.minOuter.height, spec.maxOuter.height);
        gtk_widget_set_size_request(window_, width, height);
        gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
        gtk_widget_set_app_paintable(window_, TRUE);
        g_signal_connect(window_, "draw", G_CALLBACK(&PlainWindow::OnDraw), this);
        g_signal_connect(window_, "delete-event", G_CALLBACK(&PlainWindow::OnDelete), this);
        g_signal_connect(window_, "window-state-event", G_CALLBACK(&PlainWindow::OnState), this);
    }

    ~PlainWindow() override {
        // Disconnecting first keeps the signals emitted during destruction from reaching a
        // half-destroyed object.
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
        g_object_unref(window_);
    }

    void setTitle(const std::string& title) override { gtk_window_set_title(GTK_WINDOW(window_), title.c_str()); }
    void setIcon(const Raster&) override {}
    Rect outerBounds() const override {
        int x = 0, y = 0, w = 0, h = 0;
        gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
        gtk_window_get_size(GTK_WINDOW(window_), &w, &h);
        return {x, y, w, h};
    }
    Size clientSize() const override {
        Rect r = outerBounds();
        // The reverse of the constructor's sum: an outer width of 408 with frameWidth 4 gives 400.
        return {r.width - 2 * spec_.frameWidth, r.height - 2 * spec_.frameWidth};
    }
    void move(Point p) override { gtk_window_move(GTK_WINDOW(window_), p.x, p.y); }
    void show() override { gtk_widget_show(window_); }
    void iconify() override { gtk_window_iconify(GTK_WINDOW(window_)); }
    bool iconified() const override { return iconified_; }
    void restoreOrRaise() override {
        if (iconified_) gtk_window_deiconify(GTK_WINDOW(window_));
        // Before the window is realized there is no GdkWindow, so GDK_CURRENT_TIME is used; on X11
        // the server's time is sent instead.
        GdkWindow* gdkWindow = gtk_widget_get_window(window_);
        guint32 time = GDK_CURRENT_TIME;
        if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) time = gdk_x11_get_server_time(gdkWindow);
        gtk_window_present_with_time(GTK_WINDOW(window_), time);
    }
    // The whole window is redrawn, whatever rectangle is passed.
    void invalidate(const Rect&) override { gtk_widget_queue_draw(window_); }
    void setCursor(Cursor) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    std::unique_ptr<NativeList> createList(ListEvents&, const Rect&) override { return nullptr; }
    std::unique_ptr<NativeWebView> createWebView(const Rect&) override { return nullptr; }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
        const Rgba& c = static_cast<PlainWindow*>(data)->spec_.background;
        // The colour's 0–255 channels are scaled to cairo's 0–1 range, for example 255 becomes
        // 1.0; returning TRUE stops other draw handlers.
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_paint(cr);
        return TRUE;
    }
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<PlainWindow*>(data)->events_.closeRequested();
        return TRUE;   // the program decides; the window goes when its owner does
    }
    static gboolean OnState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
        // Kept so iconified() and restoreOrRaise() can read the state without asking GTK.
        static_cast<PlainWindow*>(data)->iconified_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        return FALSE;
    }

    WindowSpec spec_;
    // Held by reference, so the events object must outlive this window.
    WindowEvents& events_;
    GtkWidget* window_ = nullptr;
    bool iconified_ = false;
};

}  // namespace

std::unique_ptr<NativeWindow> CreatePlainGtkWindow(const WindowSpec& spec, WindowEvents& events) {
    return std::make_unique<PlainWindow>(spec, events);
}

}  // namespace tovrin::platform::gtk
