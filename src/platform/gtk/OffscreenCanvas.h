// Painting through the Cairo canvas into memory: for pictures made off screen and for
// checking the canvas pixel by pixel.
#pragma once

#include <functional>

#include "platform/Canvas.h"

namespace tovrin::platform::gtk {

// Paints on a fresh raster of the given size, first filled with background. With a
// device scale the raster holds the device pixels (size times the scale, rounded up)
// and the canvas still paints in units of size, as on a scaled screen.
Raster paintOffscreen(Size size, Rgba background, const std::function<void(Canvas&)>& paint, double deviceScale = 1.0);

}  // namespace tovrin::platform::gtk
