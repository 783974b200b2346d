// The drawn sizing frame of the undecorated window: its look, and GDK's names for
// the edge a point of it grabs (platform/FrameEdges.h decides which).
#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Paints a raised frame of the given width around the inside of outer, in the
// system's face and 3-D edge colours.
void paintSizingFrame(cairo_t* cr, Size outer, int width, const SystemPalette& colours);

// FrameEdgeAt in GDK's terms.
std::optional<GdkWindowEdge> frameEdgeAt(Point p, Size outer, int width);

// The cursor name of the freedesktop cursor theme for resizing by that edge.
const char* resizeCursorName(GdkWindowEdge edge);

}  // namespace tovrin::platform::gtk
