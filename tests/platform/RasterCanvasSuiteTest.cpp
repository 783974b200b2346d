// The shared canvas suite on the headless platform's raster canvas.
#include "platform/headless/RasterCanvas.h"
#include "support/CanvasSuite.h"

namespace tovrin::test {
namespace {

struct RasterPainter {
    static Raster paint(platform::Size size, Rgba background, const std::function<void(Canvas&)>& draw) {
        Raster raster(size.width, size.height, background);
        platform::headless::RasterCanvas canvas(raster);
        draw(canvas);
        return raster;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(RasterCanvas, CanvasSuite, RasterPainter);

}  // namespace
}  // namespace tovrin::test
