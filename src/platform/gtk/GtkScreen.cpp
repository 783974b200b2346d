/*
 * Finds the screen rectangle that windows and boxes are laid out against.
 */
#include "platform/gtk/GtkScreen.h"

namespace tovrin::platform::gtk {

Rect PrimaryMonitorArea(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    // Falls back to 1024 by 768 when the display reports no monitor at all.
    if (!monitor) return {0, 0, 1024, 768};
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    return {area.x, area.y, area.width, area.height};
}

}  // namespace tovrin::platform::gtk
