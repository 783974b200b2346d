// Bitmap drawing: one raster call, keyed or not.
#include "config/picture/BitmapGraphic.h"

#include <utility>

namespace tovrin::picture {

BitmapGraphic::BitmapGraphic(platform::Raster pixels, platform::Rgba seeThrough)
    : opaque_(std::move(pixels)), seeThrough_(seeThrough) {
    seeThrough_.a = 255;
    for (auto& p : opaque_.pixels) p.a = 255;
    keyed_ = opaque_;
    for (auto& p : keyed_.pixels)
        if (p == seeThrough_) p.a = 0;
}

void BitmapGraphic::draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const {
    canvas.drawRaster(transparency == Transparency::SeeThrough ? keyed_ : opaque_, x, y);
}

}  // namespace tovrin::picture
