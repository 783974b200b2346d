// The Canvas on GDI: a device context in the advanced graphics mode, so the current
// transform is GDI's world transform and paths, clips, pens and hatched brushes are
// GDI's own, the drawing model the skin's metafiles were made for.
#pragma once

#include <windows.h>

#include "platform/Canvas.h"

namespace tovrin::platform::win32 {

class GdiCanvas : public Canvas {
public:
    // Draws on dc (a memory DC holding a DIB section); restores the DC's state when done.
    // With a device factor the canvas counts in units of that many device pixels: text
    // and shapes use every device pixel, a raster's pixels become whole blocks.
    explicit GdiCanvas(HDC dc, int deviceFactor = 1);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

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
    void tracePath(const Path& path);

    HDC dc_;
    int factor_;
    int outerState_;
    int depth_ = 0;  // saves not yet restored
};

// A GDI font for a font description; the caller deletes it.
HFONT CreateFontFor(const FontSpec& font);

// A 32-bit top-down DIB section of the raster, premultiplied for AlphaBlend, each of
// its pixels a square of `factor` pixels; the caller deletes it.
HBITMAP CreatePremultipliedBitmap(const Raster& raster, int factor = 1);

}  // namespace tovrin::platform::win32
