// The GTK top-level window's drawn sizing frame: its painting, its areas, and
// resizing by it. Each area of the frame is an input-only window with its resize
// arrow, so the window system shows the arrow the moment the pointer is over it. A
// window manager resizes the window when asked; without one the window resizes
// itself from the dragged edge while the opposite edge stays.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/FrameEdges.h"
#include "platform/gtk/GtkCursors.h"
#include "platform/gtk/GtkNativeWindow.h"
#include "platform/gtk/SizingFrame.h"

namespace tovrin::platform::gtk {

namespace {

GtkNativeWindow* me(gpointer p) { return static_cast<GtkNativeWindow*>(p); }

Point at(double x, double y) { return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))}; }

// Whether the window system resizes a window when asked to: an X server does only
// through a window manager that offers it; other window systems always do.
bool WindowSystemResizes(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_window_get_display(window)))
        return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                                   gdk_atom_intern_static_string("_NET_WM_MOVERESIZE"));
#endif
    return true;
}

}  // namespace

gboolean GtkNativeWindow::onFrameDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (gtk_cairo_should_draw_window(cr, gtk_widget_get_window(widget))) {
        Size outer{gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
        paintSizingFrame(cr, outer, w->spec_.frameWidth, w->spec_.system);
    }
    return FALSE;  // the client area and the children draw themselves
}

// The areas' windows, made in reverse so that the areas that hold where they overlap
// (the corners) lie on top.
void GtkNativeWindow::onFrameRealize(GtkWidget* widget, gpointer self) {
    GtkNativeWindow* w = me(self);
    GdkWindow* parent = gtk_widget_get_window(widget);
    Size outer{gdk_window_get_width(parent), gdk_window_get_height(parent)};
    auto areas = FrameEdgeAreas(outer, w->spec_.frameWidth);
    for (auto a = areas.rbegin(); a != areas.rend(); ++a) {
        GdkWindowAttr attributes{};
        attributes.window_type = GDK_WINDOW_CHILD;
        attributes.wclass = GDK_INPUT_ONLY;
        attributes.width = attributes.height = 1;
        attributes.event_mask = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK;
        attributes.cursor = NewCursor(gdk_window_get_display(parent), FrameEdgeCursor(a->edge));
        GdkWindow* area = gdk_window_new(parent, &attributes, attributes.cursor ? GDK_WA_CURSOR : 0);
        if (attributes.cursor) g_object_unref(attributes.cursor);
        gtk_widget_register_window(widget, area);
        w->frame_areas_.insert(w->frame_areas_.begin(), {area, a->edge});
    }
    w->placeFrameAreas(outer);
}

void GtkNativeWindow::placeFrameAreas(Size outer) {
    auto areas = FrameEdgeAreas(outer, spec_.frameWidth);
    for (std::size_t i = 0; i < frame_areas_.size() && i < areas.size(); ++i) {
        const Rect& r = areas[i].area;
        GdkWindow* area = frame_areas_[i].window;
        if (r.empty()) {
            gdk_window_hide(area);
            continue;
        }
        gdk_window_move_resize(area, r.left, r.top, r.width, r.height);
        gdk_window_show_unraised(area);
    }
}

void GtkNativeWindow::destroyFrameAreas() {
    for (const FrameArea& a : frame_areas_) {
        gtk_widget_unregister_window(window_, a.window);
        gdk_window_destroy(a.window);
    }
    frame_areas_.clear();
}

gboolean GtkNativeWindow::onFramePress(GtkWidget* widget, GdkEventButton* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (e->type != GDK_BUTTON_PRESS || e->button != GDK_BUTTON_PRIMARY) return FALSE;
    auto area = std::find_if(w->frame_areas_.begin(), w->frame_areas_.end(),
                             [e](const FrameArea& a) { return a.window == e->window; });
    if (area == w->frame_areas_.end()) return FALSE;
    if (w->resize_) return TRUE;
    if (WindowSystemResizes(e->window))
        gtk_window_begin_resize_drag(GTK_WINDOW(widget), gdkEdge(area->edge), static_cast<gint>(e->button),
                                     static_cast<gint>(e->x_root), static_cast<gint>(e->y_root), e->time);
    else w->beginFrameResize(area->edge, e);
    return TRUE;
}

gboolean GtkNativeWindow::onFrameMotion(GtkWidget* widget, GdkEventMotion* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->resize_) return FALSE;
    const FrameResize& r = *w->resize_;
    Point now = at(e->x_root, e->y_root);
    Rect bounds = ResizedByFrame(r.start, r.edge, {now.x - r.pressed.x, now.y - r.pressed.y}, w->spec_.minOuter,
                                 w->spec_.maxOuter);
    // Place and size in one request, so the edge that stays never jumps.
    gdk_window_move_resize(gtk_widget_get_window(widget), bounds.left, bounds.top, bounds.width, bounds.height);
    return TRUE;
}

gboolean GtkNativeWindow::onFrameRelease(GtkWidget*, GdkEventButton* e, gpointer self) {
    GtkNativeWindow* w = me(self);
    if (!w->resize_ || e->button != GDK_BUTTON_PRIMARY) return FALSE;
    w->endFrameResize();
    return TRUE;
}

gboolean GtkNativeWindow::onFrameGrabBroken(GtkWidget* widget, GdkEventGrabBroken* e, gpointer self) {
    // The resize's own grab replacing the press's is no loss.
    if (e->grab_window == gtk_widget_get_window(widget)) return FALSE;
    me(self)->resize_.reset();  // the window system has ended the grab already
    return FALSE;
}

// Takes the pointer for the drag, with the edge's arrow as its cursor wherever it goes.
void GtkNativeWindow::beginFrameResize(FrameEdge edge, GdkEventButton* press) {
    GdkWindow* gw = gtk_widget_get_window(window_);
    Rect start{0, 0, gdk_window_get_width(gw), gdk_window_get_height(gw)};
    gdk_window_get_origin(gw, &start.left, &start.top);
    resize_ = FrameResize{edge, start, at(press->x_root, press->y_root)};
    GdkDisplay* display = gdk_window_get_display(gw);
    GdkCursor* cursor = NewCursor(display, FrameEdgeCursor(edge));
    // When the grab fails, the press's own grab still brings the motion and the release.
    gdk_seat_grab(gdk_display_get_default_seat(display), gw, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, cursor,
                  reinterpret_cast<GdkEvent*>(press), nullptr, nullptr);
    if (cursor) g_object_unref(cursor);
}

void GtkNativeWindow::endFrameResize() {
    if (!resize_) return;
    resize_.reset();
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(window_)));
}

}  // namespace tovrin::platform::gtk
