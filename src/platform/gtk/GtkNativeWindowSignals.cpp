// The GTK top-level window: GDK events translated into the toolkit's window events.
#include <cmath>

#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/GtkInput.h"
#include "platform/gtk/GtkNativeWindow.h"

namespace tovrin::platform::gtk {

namespace {

GtkNativeWindow* me(gpointer p) { return static_cast<GtkNativeWindow*>(p); }

Point at(double x, double y) { return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}; }

// GDK puts the double-press event right behind the second press, so the press being
// handled is the second of a double click when that event is next in the queue.
bool nextIsDoublePress(const GdkEventButton* press) {
    GdkEvent* next = gdk_event_peek();
    if (!next) return false;
    bool dbl =
        next->type == GDK_2BUTTON_PRESS && next->button.window == press->window && next->button.button == press->button;
    gdk_event_free(next);
    return dbl;
}

}  // namespace

void GtkNativeWindow::connectSignals() {
    g_signal_connect(window_, "draw", G_CALLBACK(onFrameDraw), this);
    g_signal_connect_after(window_, "realize", G_CALLBACK(onFrameRealize), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(onFramePress), this);
    g_signal_connect(window_, "motion-notify-event", G_CALLBACK(onFrameMotion), this);
    g_signal_connect(window_, "button-release-event", G_CALLBACK(onFrameRelease), this);
    g_signal_connect(window_, "grab-broken-event", G_CALLBACK(onFrameGrabBroken), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
    g_signal_connect(client_, "draw", G_CALLBACK(onClientDraw), this);
    g_signal_connect_after(client_, "realize", G_CALLBACK(onClientRealize), this);
    g_signal_connect(client_, "size-allocate", G_CALLBACK(onClientAllocate), this);
    g_signal_connect(client_, "button-press-event", G_CALLBACK(onClientPress), this);
    g_signal_connect(client_, "button-release-event", G_CALLBACK(onClientRelease), this);
    g_signal_connect(client_, "motion-notify-event", G_CALLBACK(onClientMotion), this);
    g_signal_connect(client_, "enter-notify-event", G_CALLBACK(onClientEnter), this);
    g_signal_connect(client_, "leave-notify-event", G_CALLBACK(onClientLeave), this);
    g_signal_connect(client_, "grab-broken-event", G_CALLBACK(onGrabBroken), this);
    g_signal_connect(client_, "grab-notify", G_CALLBACK(onGrabNotify), this);
}

bool GtkNativeWindow::isClientEvent(GdkWindow* w) const {
    return gtk_widget_get_realized(client_) && w == gtk_layout_get_bin_window(GTK_LAYOUT(client_));
}

gboolean GtkNativeWindow::onClientDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(widget)))) return FALSE;
    GdkRectangle clip;
    if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return FALSE;
    {
        CairoCanvas canvas(cr);
        Rect dirty{clip.x, clip.y, clip.width, clip.height};
        canvas.fillRect(dirty, w->spec_.background);
        Deliver("a window event", [&] { w->events_.paint(canvas, dirty); });
    }
    return FALSE;  // then the native children
}

gboolean GtkNativeWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // The toolkit decides; the window stays until its owner destroys it.
    Deliver("a window event", [&] { me(self)->events_.closeRequested(); });
    return TRUE;
}

gboolean GtkNativeWindow::onConfigure(GtkWidget*, GdkEventConfigure* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    // Configure reports arrive in order with the pointer events, so the place kept
    // here is the one the window had when the next pointer event was made.
    w->outer_ = {e->x, e->y, e->width, e->height};
    w->placeFrameAreas({e->width, e->height});
    return FALSE;
}

gboolean GtkNativeWindow::onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer self) {
    me(self)->iconified_ = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    return FALSE;
}

void GtkNativeWindow::onClientRealize(GtkWidget*, gpointer self) { me(self)->applyClientCursor(); }

void GtkNativeWindow::onClientAllocate(GtkWidget*, GdkRectangle* a, gpointer self) {
    GtkNativeWindow* w = me(self);
    Size now{a->width, a->height};
    if (now == w->client_size_) return;
    w->client_size_ = now;
    Deliver("a window event", [&] { w->events_.clientResized(now); });
}

gboolean GtkNativeWindow::onClientPress(GtkWidget*, GdkEventButton* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->isClientEvent(e->window)) return FALSE;
    // The double-press event itself is folded into the second press.
    if (e->type != GDK_BUTTON_PRESS) return TRUE;
    auto button = ButtonOf(e->button);
    if (!button) return FALSE;
    int clicks = nextIsDoublePress(e) ? 2 : 1;
    ++w->buttons_down_;
    Deliver("a window event", [&] { w->events_.mouseDown(*button, at(e->x, e->y), at(e->x_root, e->y_root), clicks); });
    return TRUE;
}

gboolean GtkNativeWindow::onClientRelease(GtkWidget*, GdkEventButton* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->isClientEvent(e->window)) return FALSE;
    auto button = ButtonOf(e->button);
    if (!button) return FALSE;
    if (w->buttons_down_ > 0) --w->buttons_down_;
    Deliver("a window event", [&] { w->events_.mouseUp(*button, at(e->x, e->y), at(e->x_root, e->y_root)); });
    return TRUE;
}

gboolean GtkNativeWindow::onClientMotion(GtkWidget*, GdkEventMotion* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->isClientEvent(e->window)) return FALSE;
    Deliver("a window event", [&] { w->events_.mouseMove(at(e->x, e->y), at(e->x_root, e->y_root)); });
    return TRUE;
}

gboolean GtkNativeWindow::onClientEnter(GtkWidget*, GdkEventCrossing* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->isClientEvent(e->window)) return FALSE;
    Deliver("a window event", [&] { w->events_.mouseEnter(at(e->x, e->y), at(e->x_root, e->y_root)); });
    return FALSE;
}

gboolean GtkNativeWindow::onClientLeave(GtkWidget*, GdkEventCrossing* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->isClientEvent(e->window)) return FALSE;
    // Grab changes are not the pointer leaving; entering a native child is.
    if (e->mode == GDK_CROSSING_GRAB || e->mode == GDK_CROSSING_UNGRAB) return FALSE;
    Deliver("a window event", [&] { w->events_.mouseLeave(); });
    return FALSE;
}

gboolean GtkNativeWindow::onGrabBroken(GtkWidget*, GdkEventGrabBroken* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    // Our own grab replacing the implicit one of the press is no loss.
    if (e->grab_window && w->isClientEvent(e->grab_window)) return FALSE;
    w->grabbed_ = false;  // the window system has already ended it
    w->dropCapture(true);
    return FALSE;
}

void GtkNativeWindow::onGrabNotify(GtkWidget*, gboolean wasGrabbed, gpointer self) {
    // A modal box of ours took the input: give up the pointer so the box can use it.
    if (wasGrabbed) return;
    me(self)->endFrameResize();
    me(self)->dropCapture(true);
}

}  // namespace tovrin::platform::gtk
