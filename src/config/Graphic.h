// A decoded picture of any kind, ready to be drawn at its own size.
#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace tovrin {

enum class Transparency { Opaque, SeeThrough };

class Graphic {
public:
    virtual ~Graphic() = default;
    // The picture's own size in pixels.
    virtual platform::Size size() const = 0;
    // Draws the picture with its top-left corner at (x, y). SeeThrough leaves out a
    // bitmap's see-through colour; icons always draw through their mask and
    // metafiles only draw what they draw.
    virtual void draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const = 0;
};

}  // namespace tovrin
