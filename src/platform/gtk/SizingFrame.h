// The drawn sizing frame of the undecorated window: its look and which edge a point
// of it grabs.
#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Paints a raised frame of the given width around the inside of outer, in the
// system's face and 3-D edge colours.
void paintSizingFrame(cairo_t* cr, Size outer, int width, const SystemPalette& colours);

// The edge or corner that a press at p (window coordinates) resizes; none inside the
// client area. Corners reach along the edges, as on the classic desktop.
std::optional<GdkWindowEdge> frameEdgeAt(Point p, Size outer, int width);

// The cursor name of the freedesktop cursor theme for resizing by that edge.
const char* resizeCursorName(GdkWindowEdge edge);

}  // namespace tovrin::platform::gtk
