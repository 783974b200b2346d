// What a page may not do through the page view: open a dialog of the system (a file
// chooser, printing), take the screen or the pointer, be granted any permission, or
// hand anything to another program by a drag out of the view.
#pragma once

#include <gtk/gtk.h>

namespace tovrin::platform::gtk {

// Applies the refusals to a new WebKit view, before it loads anything.
void GuardPageView(GtkWidget* view);

}  // namespace tovrin::platform::gtk
