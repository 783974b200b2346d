// The drawn sizing frame's rules, for backends whose window system does not hit-test
// and resize a thick frame by itself (an undecorated GTK window): the areas of its
// edges and corners, the cursor each shows, and the bounds a drag of one gives.
#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace tovrin::platform {

enum class FrameEdge { NorthWest, North, NorthEast, West, East, SouthWest, South, SouthEast };

struct FrameEdgeArea {
    Rect area;  // window coordinates
    FrameEdge edge;
};

// The frame's areas: each corner as two strips that reach 16 pixels along the edges,
// as on the classic desktop, then the four edges. Where they overlap, the earlier
// holds. None when there is no frame.
std::vector<FrameEdgeArea> FrameEdgeAreas(Size outer, int frameWidth);

// The resize arrow shown over the edge or corner.
Cursor FrameEdgeCursor(FrameEdge edge);

// The outer bounds while the pointer is `moved` away from where it pressed on the
// edge of a window that had the bounds `start`: the grabbed sides follow the pointer
// as far as the size limits let them, the sides opposite them stay where they were.
Rect ResizedByFrame(const Rect& start, FrameEdge edge, Point moved, Size minOuter, Size maxOuter);

}  // namespace tovrin::platform
