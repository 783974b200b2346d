// The Canvas on a Cairo context: what the window paints its client area with.
#pragma once

#include <cairo.h>

#include "platform/Canvas.h"

namespace tovrin::platform::gtk {

class CairoCanvas : public Canvas {
public:
    // Paints on cr; the transform in effect now is the canvas's device space
    // (client pixels), where patterns and hatches are tiled from.
    explicit CairoCanvas(cairo_t* cr);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void save() override;
    void restore() override;
    void transform(const Matrix& m) override;
    void clipRect(double x, double y, double w, double h) override;
    void clipPath(const Path& path, FillRule rule) override;

    void fillRect(const Rect& r, Rgba color) override;
    void drawRaster(const Raster& raster, int x, int y) override;
    void drawRasterScaled(const Raster& raster, double x, double y, double w, double h) override;

    void fillPath(const Path& path, FillRule rule, const Brush& brush) override;
    void strokePath(const Path& path, const Pen& pen) override;

    void drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) override;
    TextMetrics measureText(const std::string& text, const FontSpec& font) override;

private:
    void setBrushSource(const Brush& brush);
    void setDeviceSpaceSource(cairo_surface_t* tile);

    cairo_t* cr_;
    cairo_matrix_t device_;  // the transform of the client area's pixel grid
    int depth_ = 0;          // saves not yet restored by the caller
};

// Converts straight RGBA to a premultiplied ARGB32 surface; the caller destroys it.
cairo_surface_t* surfaceFromRaster(const Raster& raster);

}  // namespace tovrin::platform::gtk
