// Antialiased edges around a bitmap's see-through colour: pixels beside the
// see-through ones whose colour is near it, or a blend of it and the picture's own
// colour further in. They are drawn, and show as a fringe of the see-through colour.
#pragma once

#include "platform/Geometry.h"
#include "platform/Raster.h"

namespace tovrin::check {

struct Fringe {
    int pixels = 0;         // how many edge pixels are near the see-through colour
    platform::Point first;  // the first of them, row by row from the top
};

Fringe FindFringe(const platform::Raster& picture, platform::Rgba seeThrough);

}  // namespace tovrin::check
