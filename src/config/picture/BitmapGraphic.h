// A decoded bitmap: opaque pixels plus the see-through colour a transparent box leaves out.
#pragma once

#include "config/Graphic.h"
#include "platform/Raster.h"

namespace tovrin::picture {

class BitmapGraphic final : public Graphic {
public:
    // Every pixel is drawn fully opaque, whatever alpha the raster carries.
    BitmapGraphic(platform::Raster pixels, platform::Rgba seeThrough);

    platform::Size size() const override { return {opaque_.width, opaque_.height}; }
    void draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const override;

    const platform::Raster& pixels() const { return opaque_; }
    platform::Rgba seeThroughColor() const { return seeThrough_; }

private:
    platform::Raster opaque_;
    platform::Raster keyed_;  // the same pixels with the see-through colour cleared, made once
    platform::Rgba seeThrough_;
};

}  // namespace tovrin::picture
