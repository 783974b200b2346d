// Which edge of a drawn sizing frame a point grabs: for backends whose window
// system does not hit-test a thick frame by itself (an undecorated GTK window).
#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace tovrin::platform {

enum class FrameEdge { NorthWest, North, NorthEast, West, East, SouthWest, South, SouthEast };

// The edge or corner that a press at p (window coordinates) resizes; none inside the
// client area. Corners reach 16 pixels along the edges, as on the classic desktop.
std::optional<FrameEdge> FrameEdgeAt(Point p, Size outer, int frameWidth);

}  // namespace tovrin::platform
