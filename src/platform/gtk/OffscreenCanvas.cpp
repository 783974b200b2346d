// Painting through the Cairo canvas into memory.
#include "platform/gtk/OffscreenCanvas.h"

#include <cmath>

#include "platform/gtk/CairoCanvas.h"

namespace tovrin::platform::gtk {

Raster paintOffscreen(Size size, Rgba background, const std::function<void(Canvas&)>& paint, double deviceScale) {
    // Device pixels are rounded up: a width of 10.3 at scale 1.5 gives ceil(15.45) = 16.
    Raster target(static_cast<int>(std::ceil(size.width * deviceScale)),
                  static_cast<int>(std::ceil(size.height * deviceScale)), background);
    cairo_surface_t* surface = surfaceFromRaster(target);
    cairo_surface_set_device_scale(surface, deviceScale, deviceScale);
    cairo_t* cr = cairo_create(surface);
    {
        // Scoped so the canvas is gone before cairo_destroy frees the context it was given.
        CairoCanvas canvas(cr);
        paint(canvas);
    }
    cairo_destroy(cr);
    // Flushed so every pending drawing step is in memory before the pixels are read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < target.height; ++y) {
        // Rows are stride bytes apart, which can be more than four bytes times the width.
        auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < target.width; ++x) {
            std::uint32_t p = row[x];
            auto a = static_cast<std::uint8_t>(p >> 24);
            auto straight = [a](std::uint32_t v) {
                // Undoes premultiplied alpha with rounding: colour 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128; at alpha 0 every colour is 0.
                return static_cast<std::uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a);
            };
            target.at(x, y) = {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a};
        }
    }
    cairo_surface_destroy(surface);
    return target;
}

}  // namespace tovrin::platform::gtk
