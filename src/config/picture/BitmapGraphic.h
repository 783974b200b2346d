// A decoded bitmap: opaque pixels plus the see-through colour a transparent box leaves out.
#pragma once

#include "config/Graphic.h"
#include "platform/Raster.h"

namespace tovrin::picture {

class BitmapGraphic final : public Graphic {
public:
    // The pixels come opaque (alpha 255 throughout), as the bitmap reader decodes them.
    BitmapGraphic(platform::Raster pixels, platform::Rgba seeThrough);

    platform::Size size() const override { return {raster_.width, raster_.height}; }
    void draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const override;

    // The opaque pixels.
    const platform::Raster& pixels() const;
    platform::Rgba seeThroughColor() const { return seeThrough_; }

private:
    void switchTo(Transparency transparency) const;

    // One copy of the pixels, kept in the form it was last drawn in: a box draws its
    // picture always the same way, so the switch happens at most once. Cleared pixels
    // all had the see-through colour, so both forms are lossless.
    mutable platform::Raster raster_;
    mutable Transparency form_ = Transparency::Opaque;
    platform::Rgba seeThrough_;
};

}  // namespace tovrin::picture
