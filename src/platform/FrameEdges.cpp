// The drawn sizing frame: its areas, cursors, and resizing by a dragged edge.
#include "platform/FrameEdges.h"

#include <algorithm>

namespace tovrin::platform {

namespace {

// How far each corner's two strips reach along the edges; FrameEdgeAreas takes at least the frame
// width, so a frame thicker than this still gets corner strips as long as it is wide.
constexpr int kCornerReach = 16;

// True when the dragged edge is one of the three that move a given side, e.g. NorthWest, West or
// SouthWest for the left side.
bool Grabs(FrameEdge edge, FrameEdge side1, FrameEdge side2, FrameEdge side3) {
    return edge == side1 || edge == side2 || edge == side3;
}

// One axis of a resize: the near side (left or top) or the far one follows the
// pointer; the length stays within the limits, and the side not grabbed stays put.
void ResizeAxis(int& start, int& length, int moved, bool nearSide, bool farSide, int least, int most) {
    // An edge that grabs neither side leaves this axis alone: a North drag never changes left or
    // width.
    if (!nearSide && !farSide) return;
    const int end = start + length;
    const int wanted = nearSide ? length - moved : length + moved;
    // std::max keeps the clamp's upper bound at or above its lower one, so the minimum wins when
    // the limits cross. Example: width 629, left edge dragged by -20 gives 649, which is held to
    // 637 within 629..637.
    length = std::clamp(wanted, least, std::max(least, most));
    // Only a near-side drag moves the start, taken back from the old end so the far side stays
    // put: with left 100 and width 637, the end 729 gives left 92.
    if (nearSide) start = end - length;
}

}  // namespace

// The corners come first because an overlap goes to the earlier area. A frame of zero or less has
// no areas.
std::vector<FrameEdgeArea> FrameEdgeAreas(Size outer, int frameWidth) {
    if (frameWidth <= 0) return {};
    using enum FrameEdge;
    const int f = frameWidth, r = std::max(kCornerReach, frameWidth), w = outer.width, h = outer.height;
    return {
        {{0, 0, r, f}, NorthWest},
        {{0, 0, f, r}, NorthWest},
        {{w - r, 0, r, f}, NorthEast},
        {{w - f, 0, f, r}, NorthEast},
        {{0, h - f, r, f}, SouthWest},
        {{0, h - r, f, r}, SouthWest},
        {{w - r, h - f, r, f}, SouthEast},
        {{w - f, h - r, f, r}, SouthEast},
        {{0, 0, w, f}, North},
        {{0, h - f, w, f}, South},
        {{0, 0, f, h}, West},
        {{w - f, 0, f, h}, East},
    };
}

Cursor FrameEdgeCursor(FrameEdge edge) {
    switch (edge) {
        case FrameEdge::NorthWest: return Cursor::SizeNorthWest;
        case FrameEdge::North: return Cursor::SizeNorth;
        case FrameEdge::NorthEast: return Cursor::SizeNorthEast;
        case FrameEdge::West: return Cursor::SizeWest;
        case FrameEdge::East: return Cursor::SizeEast;
        case FrameEdge::SouthWest: return Cursor::SizeSouthWest;
        case FrameEdge::South: return Cursor::SizeSouth;
        case FrameEdge::SouthEast: return Cursor::SizeSouthEast;
    }
    // Reached only for a value outside the enumerators.
    return Cursor::Arrow;
}

Rect ResizedByFrame(const Rect& start, FrameEdge edge, Point moved, Size minOuter, Size maxOuter) {
    using enum FrameEdge;
    Rect r = start;
    // A corner drag moves a side on each axis. SouthEast grabs the far side on both, so left and
    // top never move.
    ResizeAxis(r.left, r.width, moved.x, Grabs(edge, NorthWest, West, SouthWest),
               Grabs(edge, NorthEast, East, SouthEast), minOuter.width, maxOuter.width);
    ResizeAxis(r.top, r.height, moved.y, Grabs(edge, NorthWest, North, NorthEast),
               Grabs(edge, SouthWest, South, SouthEast), minOuter.height, maxOuter.height);
    return r;
}

}  // namespace tovrin::platform
