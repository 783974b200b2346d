// Bitmap drawing: one raster call, keyed or not.
#include "config/picture/BitmapGraphic.h"

#include <utility>

namespace tovrin::picture {

BitmapGraphic::BitmapGraphic(platform::Raster pixels, platform::Rgba seeThrough)
    : raster_(std::move(pixels)), seeThrough_(seeThrough) {
    seeThrough_.a = 255;
}

void BitmapGraphic::switchTo(Transparency transparency) const {
    if (form_ == transparency) return;
    form_ = transparency;
    // Left-out pixels are clear with no colour, which reads the same straight and
    // premultiplied; they all had the see-through colour, so it comes back exactly.
    const platform::Rgba clear{0, 0, 0, 0};
    if (transparency == Transparency::Opaque) {
        for (auto& p : raster_.pixels)
            if (p.a == 0) p = seeThrough_;
        return;
    }
    for (auto& p : raster_.pixels)
        if (p == seeThrough_) p = clear;
}

const platform::Raster& BitmapGraphic::pixels() const {
    switchTo(Transparency::Opaque);
    return raster_;
}

void BitmapGraphic::draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const {
    switchTo(transparency);
    canvas.drawRaster(raster_, x, y);
}

}  // namespace tovrin::picture
