// The window's client area on GTK: a GtkLayout whose accessible object lists, after
// the native children, the controls the toolkit draws on it, so that a screen reader
// finds them with their roles, names, boxes and default actions.
#pragma once

#include <gtk/gtk.h>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// A new client area (floating reference) that asks events for its drawn controls.
GtkWidget* NewClientArea(WindowEvents& events);

// The drawn controls changed: a screen reader that looked is told again.
void ClientAreaItemsChanged(GtkWidget* clientArea);

// From now on the client area asks nothing more of events and runs no action: the
// window that owns events is going away.
void DetachClientArea(GtkWidget* clientArea);

}  // namespace tovrin::platform::gtk
