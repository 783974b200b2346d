// Raster canvas: path filling, stroking and clipping (scanline, no anti-aliasing).
#include "platform/fake/RasterCanvas.h"

namespace tovrin::platform::fake {

// Placeholders until the scanline rasteriser lands: paths draw nothing and a path
// clip leaves the clip as it is.
void RasterCanvas::clipPath(const Path&, FillRule) {}
void RasterCanvas::fillPath(const Path&, FillRule, const Brush&) {}
void RasterCanvas::strokePath(const Path&, const Pen&) {}

}  // namespace tovrin::platform::fake
