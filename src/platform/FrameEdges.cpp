// Hit areas of the drawn sizing frame.
#include "platform/FrameEdges.h"

#include <algorithm>

namespace tovrin::platform {

namespace {
constexpr int kCornerReach = 16;
}

std::optional<FrameEdge> FrameEdgeAt(Point p, Size outer, int frameWidth) {
    if (frameWidth <= 0) return std::nullopt;
    bool left = p.x < frameWidth, right = p.x >= outer.width - frameWidth;
    bool top = p.y < frameWidth, bottom = p.y >= outer.height - frameWidth;
    if (!left && !right && !top && !bottom) return std::nullopt;
    int reach = std::max(kCornerReach, frameWidth);
    bool nearLeft = p.x < reach, nearRight = p.x >= outer.width - reach;
    bool nearTop = p.y < reach, nearBottom = p.y >= outer.height - reach;
    if ((top && nearLeft) || (left && nearTop)) return FrameEdge::NorthWest;
    if ((top && nearRight) || (right && nearTop)) return FrameEdge::NorthEast;
    if ((bottom && nearLeft) || (left && nearBottom)) return FrameEdge::SouthWest;
    if ((bottom && nearRight) || (right && nearBottom)) return FrameEdge::SouthEast;
    if (top) return FrameEdge::North;
    if (bottom) return FrameEdge::South;
    if (left) return FrameEdge::West;
    return FrameEdge::East;
}

}  // namespace tovrin::platform
