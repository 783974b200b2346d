// The drawn sizing frame of the undecorated window: its look and which edge a point
// of it grabs.
#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "platform/Geometry.h"
#include "platform/Raster.h"

namespace tovrin::platform::gtk {

// Paints a classic raised frame of the given width around the inside of outer.
void paintSizingFrame(cairo_t* cr, Size outer, int width, Rgba face);

// The edge or corner that a press at p (window coordinates) resizes; none inside the
// client area. Corners reach along the edges, as on the classic desktop.
std::optional<GdkWindowEdge> frameEdgeAt(Point p, Size outer, int width);

// The cursor name of the freedesktop cursor theme for resizing by that edge.
const char* resizeCursorName(GdkWindowEdge edge);

}  // namespace tovrin::platform::gtk
