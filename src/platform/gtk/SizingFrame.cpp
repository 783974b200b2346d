// The drawn sizing frame: a raised edge and the edges it resizes.
#include "platform/gtk/SizingFrame.h"

namespace tovrin::platform::gtk {

namespace {

// Returns before touching the cairo state when either size is zero or negative, so bands and rings
// that do not fit a small window draw nothing; channels given as 0–255 are scaled to cairo's 0–1
// range.
void fill(cairo_t* cr, int x, int y, int w, int h, Rgba c) {
    if (w <= 0 || h <= 0) return;
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// One ring of the frame, inset by i, lit from the top-left.
void ring(cairo_t* cr, Size o, int i, Rgba topLeft, Rgba bottomRight) {
    // Ring size after an inset of i on every side; for an outer 100×50 and i = 1 this is 98×48,
    // drawn from (1, 1).
    int w = o.width - 2 * i, h = o.height - 2 * i;
    if (w <= 0 || h <= 0) return;
    // The top and left lines stop one pixel short (w - 1, h - 1), so the top-right and bottom-left
    // corner pixels come from the full-length bottom and right lines in the bottom-right colour.
    fill(cr, i, i, w - 1, 1, topLeft);
    fill(cr, i, i, 1, h - 1, topLeft);
    fill(cr, i, i + h - 1, w, 1, bottomRight);
    fill(cr, i + w - 1, i, 1, h, bottomRight);
}

}  // namespace

void paintSizingFrame(cairo_t* cr, Size outer, int width, const SystemPalette& colours) {
    const Rgba face = colours.face;
    cairo_save(cr);
    // Without antialiasing the integer rectangles cover whole pixels, with no blended edges
    // between the one-pixel rings.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Four face-coloured bands of the frame's width, top, bottom, left and right, first; the rings
    // are drawn over their outermost pixels.
    fill(cr, 0, 0, outer.width, width, face);
    fill(cr, 0, outer.height - width, outer.width, width, face);
    fill(cr, 0, 0, width, outer.height, face);
    fill(cr, outer.width - width, 0, width, outer.height, face);
    // A width of 1 gets only the outer light/dark-shadow ring; 2 or more adds the highlight/shadow
    // ring inside it, and wider frames show plain face colour further in.
    if (width >= 1) ring(cr, outer, 0, colours.light, colours.darkShadow);
    if (width >= 2) ring(cr, outer, 1, colours.highlight, colours.shadow);
    cairo_restore(cr);
}

GdkWindowEdge gdkEdge(FrameEdge edge) {
    switch (edge) {
        case FrameEdge::NorthWest: return GDK_WINDOW_EDGE_NORTH_WEST;
        case FrameEdge::North: return GDK_WINDOW_EDGE_NORTH;
        case FrameEdge::NorthEast: return GDK_WINDOW_EDGE_NORTH_EAST;
        case FrameEdge::West: return GDK_WINDOW_EDGE_WEST;
        case FrameEdge::East: return GDK_WINDOW_EDGE_EAST;
        case FrameEdge::SouthWest: return GDK_WINDOW_EDGE_SOUTH_WEST;
        case FrameEdge::South: return GDK_WINDOW_EDGE_SOUTH;
        case FrameEdge::SouthEast: return GDK_WINDOW_EDGE_SOUTH_EAST;
    }
    // Reached only by a value outside the eight enumerators, which maps to south-east.
    return GDK_WINDOW_EDGE_SOUTH_EAST;
}

}  // namespace tovrin::platform::gtk
