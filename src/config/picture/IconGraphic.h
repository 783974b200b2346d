// A decoded icon image: pixels whose alpha is the icon's mask.
#pragma once

#include <utility>

#include "config/Graphic.h"
#include "platform/Raster.h"

namespace tovrin::picture {

class IconGraphic final : public Graphic {
public:
    explicit IconGraphic(platform::Raster pixels) : pixels_(std::move(pixels)) {}

    platform::Size size() const override { return {pixels_.width, pixels_.height}; }
    // An icon always draws through its mask, in a transparent box or not.
    void draw(platform::Canvas& canvas, int x, int y, Transparency) const override { canvas.drawRaster(pixels_, x, y); }

    const platform::Raster& pixels() const { return pixels_; }

private:
    platform::Raster pixels_;
};

}  // namespace tovrin::picture
