// The shared canvas suite on the Cairo canvas, painted off screen.
#include "platform/gtk/OffscreenCanvas.h"
#include "support/CanvasSuite.h"

namespace tovrin::test {
namespace {

struct CairoPainter {
    static Raster paint(platform::Size size, Rgba background, const std::function<void(Canvas&)>& draw) {
        return platform::gtk::paintOffscreen(size, background, draw);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(CairoCanvas, CanvasSuite, CairoPainter);

}  // namespace
}  // namespace tovrin::test
