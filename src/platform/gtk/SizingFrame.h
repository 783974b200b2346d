// The drawn sizing frame of the undecorated window: its look, and GDK's names for
// its edges (platform/FrameEdges.h holds its rules).
#pragma once

#include <gdk/gdk.h>

#include "platform/FrameEdges.h"
#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Paints a raised frame of the given width around the inside of outer, in the
// system's face and 3-D edge colours.
void paintSizingFrame(cairo_t* cr, Size outer, int width, const SystemPalette& colours);

// The edge in GDK's terms.
GdkWindowEdge gdkEdge(FrameEdge edge);

}  // namespace tovrin::platform::gtk
