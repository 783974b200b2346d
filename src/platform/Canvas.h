// The drawing surface the toolkit and the metafile player paint on.
// Cairo implements it on screen; the headless platform implements it on a Raster.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Raster.h"

namespace tovrin::platform {

// A font as the window system should pick it.
struct FontSpec {
    std::string face = "Arial";
    // Windows convention: negative = character height in pixels, positive = cell
    // height in pixels, 0 = the system's default height.
    int height = -11;
    int weight = 400;  // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    double escapementDeg = 0;  // counter-clockwise rotation of the baseline
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextMetrics {
    double width = 0;    // advance of the whole text
    double ascent = 0;   // above the baseline
    double descent = 0;  // below the baseline
};

// 2-D affine transform: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Matrix {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    static Matrix identity() { return {}; }
    // The transform that applies this one first, then o.
    Matrix then(const Matrix& o) const {
        return {o.xx * xx + o.xy * yx, o.yx * xx + o.yy * yx,        o.xx * xy + o.xy * yy,
                o.yx * xy + o.yy * yy, o.xx * x0 + o.xy * y0 + o.x0, o.yx * x0 + o.yy * y0 + o.y0};
    }
    void apply(double& x, double& y) const {
        double nx = xx * x + xy * y + x0, ny = yx * x + yy * y + y0;
        x = nx;
        y = ny;
    }
};

struct PointF {
    double x = 0, y = 0;
};

// A path in the canvas's current coordinates.
struct Path {
    enum class Op { MoveTo, LineTo, CurveTo, Close };
    struct Segment {
        Op op;
        PointF p[3];  // MoveTo/LineTo use p[0]; CurveTo uses all three
    };
    std::vector<Segment> segments;

    void moveTo(double x, double y) { segments.push_back({Op::MoveTo, {{x, y}, {}, {}}}); }
    void lineTo(double x, double y) { segments.push_back({Op::LineTo, {{x, y}, {}, {}}}); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        segments.push_back({Op::CurveTo, {{x1, y1}, {x2, y2}, {x3, y3}}});
    }
    void close() { segments.push_back({Op::Close, {{}, {}, {}}}); }
    bool empty() const { return segments.empty(); }

    // The closed outline of an axis-aligned box, clockwise from its top left.
    static Path Box(double x, double y, double w, double h) {
        Path p;
        p.moveTo(x, y);
        p.lineTo(x + w, y);
        p.lineTo(x + w, y + h);
        p.lineTo(x, y + h);
        p.close();
        return p;
    }
};

enum class FillRule { EvenOdd, Winding };

enum class DashStyle { Solid, Dash, Dot, DashDot, DashDotDot };
enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

struct Pen {
    Rgba color;
    double width = 1;  // in the canvas's current units; 0 = one device pixel
    DashStyle dash = DashStyle::Solid;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
};

enum class HatchStyle { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

struct Brush {
    enum class Kind { Solid, Hatch, Pattern } kind = Kind::Solid;
    Rgba color;  // Solid, and the lines of Hatch
    HatchStyle hatch = HatchStyle::Horizontal;
    bool opaqueBackground = false;  // Hatch: fill gaps with background
    Rgba background;                // Hatch with opaqueBackground
    Raster pattern;                 // Pattern: tiled from the device origin
};

// How many device pixels each pixel of a picture becomes on a screen with this scale
// factor: pictures are enlarged by whole pixels only, so they keep hard edges and
// exact colours; a fractional scale rounds to the nearest whole factor.
inline int WholePixelFactor(double scale) { return std::max(1, static_cast<int>(std::lround(scale))); }

class Canvas {
public:
    virtual ~Canvas() = default;

    // Drawing state: transform and clip are saved and restored together.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void transform(const Matrix& m) = 0;                        // prepend to the current transform
    virtual void clipRect(double x, double y, double w, double h) = 0;  // intersect, current coords
    virtual void clipPath(const Path& path, FillRule rule) = 0;         // intersect, current coords

    // Integer device-space drawing used by the controls (current transform applies).
    virtual void fillRect(const Rect& r, Rgba color) = 0;
    // Draws the raster with its top-left corner at (x, y), one raster pixel per unit,
    // blending by the raster's alpha. On a screen scaled by a device factor, each
    // raster pixel is a square of WholePixelFactor device pixels there.
    virtual void drawRaster(const Raster& raster, int x, int y) = 0;
    // Draws the raster scaled into the destination box (metafile bitmap records).
    virtual void drawRasterScaled(const Raster& raster, double x, double y, double w, double h) = 0;

    virtual void fillPath(const Path& path, FillRule rule, const Brush& brush) = 0;
    virtual void strokePath(const Path& path, const Pen& pen) = 0;

    // Text on one line; (x, y) is the left end of the baseline; UTF-8.
    virtual void drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) = 0;
    virtual TextMetrics measureText(const std::string& text, const FontSpec& font) = 0;
};

}  // namespace tovrin::platform
