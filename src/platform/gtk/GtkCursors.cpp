// The platform's cursors by their freedesktop cursor names; GDK falls back to the X
// core cursors of the same meaning where no theme is installed.
#include "platform/gtk/GtkCursors.h"

namespace tovrin::platform::gtk {

namespace {

const char* CursorName(Cursor cursor) {
    switch (cursor) {
        case Cursor::Arrow: return "default";
        case Cursor::HandPoint: return "pointer";
        case Cursor::SizeNorthWest: return "nw-resize";
        case Cursor::SizeNorth: return "n-resize";
        case Cursor::SizeNorthEast: return "ne-resize";
        case Cursor::SizeWest: return "w-resize";
        case Cursor::SizeEast: return "e-resize";
        case Cursor::SizeSouthWest: return "sw-resize";
        case Cursor::SizeSouth: return "s-resize";
        case Cursor::SizeSouthEast: return "se-resize";
    }
    return "default";
}

}  // namespace

GdkCursor* NewCursor(GdkDisplay* display, Cursor cursor) {
    return gdk_cursor_new_from_name(display, CursorName(cursor));
}

void SetWindowCursor(GdkWindow* window, Cursor cursor) {
    GdkCursor* c = NewCursor(gdk_window_get_display(window), cursor);
    gdk_window_set_cursor(window, c);
    if (c) g_object_unref(c);
}

}  // namespace tovrin::platform::gtk
