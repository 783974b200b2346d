// Painting through the Cairo canvas into memory: for pictures made off screen and for
// checking the canvas pixel by pixel.
#pragma once

#include <functional>

#include "platform/Canvas.h"

namespace tovrin::platform::gtk {

// Paints on a fresh raster of the given size, first filled with background.
Raster paintOffscreen(Size size, Rgba background, const std::function<void(Canvas&)>& paint);

}  // namespace tovrin::platform::gtk
