// Cairo canvas: state, rectangles, pictures, paths. Text lives in PangoText.cpp.
#include "platform/gtk/CairoCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gtk/PangoText.h"

namespace tovrin::platform::gtk {

namespace {

// Channels are bytes 0–255 scaled to Cairo's 0–1 range and given as straight (not premultiplied)
// colour; for example, alpha 128 becomes about 0.502.
void setColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

void addPath(cairo_t* cr, const Path& path) {
    // Starts a fresh path so that no path left over from an earlier call is filled, stroked or
    // clipped along with this one.
    cairo_new_path(cr);
    for (const auto& s : path.segments) {
        switch (s.op) {
            case Path::Op::MoveTo: cairo_move_to(cr, s.p[0].x, s.p[0].y); break;
            case Path::Op::LineTo: cairo_line_to(cr, s.p[0].x, s.p[0].y); break;
            // A curve reads p[0] and p[1] as its control points and p[2] as its end point; moves
            // and lines read only p[0].
            case Path::Op::CurveTo:
                cairo_curve_to(cr, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
                break;
            case Path::Op::Close: cairo_close_path(cr); break;
        }
    }
}

cairo_fill_rule_t cairoRule(FillRule rule) {
    // Any rule other than EvenOdd falls back to winding.
    return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// Whether a hatch line passes through pixel (x, y) of the 8 x 8 tile.
bool hatchPixel(HatchStyle style, int x, int y) {
    // Lines lie on the last row and column (index 7), and the diagonals run corner to corner, so
    // repeated tiles join into unbroken lines. ForwardDiagonal marks (0,0) through (7,7);
    // BackwardDiagonal runs from (0,7) to (7,0).
    bool horizontal = y == 7, vertical = x == 7;
    bool forward = x == y, backward = x + y == 7;  // "\" and "/"
    switch (style) {
        case HatchStyle::Horizontal: return horizontal;
        case HatchStyle::Vertical: return vertical;
        case HatchStyle::ForwardDiagonal: return forward;
        case HatchStyle::BackwardDiagonal: return backward;
        case HatchStyle::Cross: return horizontal || vertical;
        case HatchStyle::DiagonalCross: return forward || backward;
    }
    // A style value outside the listed ones leaves the pixel empty.
    return false;
}

cairo_surface_t* hatchTile(const Brush& brush) {
    // Pixels off the hatch lines take the background only for an opaque-background brush;
    // otherwise they stay fully clear.
    Raster tile(8, 8, brush.opaqueBackground ? brush.background : Rgba{0, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (hatchPixel(brush.hatch, x, y)) tile.at(x, y) = brush.color;
    // The caller owns this surface; setDeviceSpaceSource releases it once the pattern holds it.
    return surfaceFromRaster(tile);
}

// Dash lengths: one-pixel pens use the fixed pixel patterns of thin lines, wider
// pens scale their pattern with the width.
std::vector<double> dashPattern(DashStyle dash, double width, bool thin) {
    // Wide pens scale the pattern by their width: a width-4 Dash gives {12, 4}. Thin pens return
    // fixed pixel lengths, which strokePath turns into user units.
    double u = thin ? 1.0 : width;
    switch (dash) {
        case DashStyle::Solid: return {};
        case DashStyle::Dash: return thin ? std::vector<double>{18, 6} : std::vector<double>{3 * u, u};
        case DashStyle::Dot: return thin ? std::vector<double>{3, 3} : std::vector<double>{u, u};
        case DashStyle::DashDot: return thin ? std::vector<double>{9, 6, 3, 6} : std::vector<double>{3 * u, u, u, u};
        case DashStyle::DashDotDot:
            return thin ? std::vector<double>{9, 3, 3, 3, 3, 3} : std::vector<double>{3 * u, u, u, u, u, u};
    }
    return {};
}

}  // namespace

cairo_surface_t* surfaceFromRaster(const Raster& raster) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height);
    // Cairo requires a flush before its memory is written directly, and mark_dirty afterwards so
    // it reads the new pixels.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < raster.height; ++y) {
        // A row is found through the stride, which can be wider than width times four bytes.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const Rgba* from = &raster.at(0, y);
        for (int x = 0; x < raster.width; ++x) {
            const Rgba p = from[x];
            // Opaque pixels are already in the surface's format.
            if (p.a == 255) {
                row[x] = ToWord(p);
                continue;
            }
            // Premultiplies with rounding: v = 200 and a = 128 give (25600 + 127) / 255 = 100.
            auto pre = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * p.a + 127) / 255); };
            row[x] = ToWord({pre(p.r), pre(p.g), pre(p.b), p.a});
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cr) {
    // This save, together with the one after each caller save, lets the destructor hand the
    // context back exactly as it received it, antialiasing included.
    cairo_save(cr_);
    cairo_get_matrix(cr_, &device_);
    // The skin is drawn on whole pixels, like the system it was designed for.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

CairoCanvas::~CairoCanvas() {
    // Undoes every save the caller left open, then the constructor's own save.
    for (; depth_ > 0; --depth_) cairo_restore(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::save() {
    cairo_save(cr_);
    ++depth_;
}

void CairoCanvas::restore() {
    // A restore without a matching save is ignored, so the constructor's save can't be popped
    // early.
    if (depth_ == 0) return;
    cairo_restore(cr_);
    --depth_;
}

void CairoCanvas::transform(const Matrix& m) {
    cairo_matrix_t cm;
    // The inversion only tests for singularity; it overwrites cm, so the matrix is built again
    // before use.
    cairo_matrix_init(&cm, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    // A singular matrix would put the context into an error state for good.
    if (cairo_matrix_invert(&cm) != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_init(&cm, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    cairo_transform(cr_, &cm);
}

void CairoCanvas::clipRect(double x, double y, double w, double h) {
    // The clip intersects the current clip and consumes the path.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
}

void CairoCanvas::clipPath(const Path& path, FillRule rule) {
    addPath(cr_, path);
    cairo_set_fill_rule(cr_, cairoRule(rule));
    cairo_clip(cr_);
}

void CairoCanvas::fillRect(const Rect& r, Rgba color) {
    if (r.empty()) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
    setColor(cr_, color);
    cairo_fill(cr_);
}

void CairoCanvas::drawRaster(const Raster& raster, int x, int y) {
    double sx = 1, sy = 1;
    // The target's device scale, for example 2 on a doubled screen.
    cairo_surface_get_device_scale(cairo_get_target(cr_), &sx, &sy);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    bool shiftedOnly = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    // An unscaled screen, or a transform that scales or rotates, draws the picture at its own size
    // in user units.
    if ((sx == 1 && sy == 1) || !shiftedOnly) {
        drawRasterScaled(raster, x, y, raster.width, raster.height);
        return;
    }
    // On a scaled screen the picture starts on the device pixel nearest its place and
    // each of its pixels covers a whole square of device pixels.
    double left = std::round((x + m.x0) * sx) / sx - m.x0, top = std::round((y + m.y0) * sy) / sy - m.y0;
    drawRasterScaled(raster, left, top, raster.width * WholePixelFactor(sx) / sx,
                     raster.height * WholePixelFactor(sy) / sy);
}

namespace {

// Whether every pixel reads the same straight and premultiplied: opaque, or clear with
// no colour. Such a raster is drawn from its own memory.
bool AlreadyPremultiplied(const Raster& raster) {
    // A pixel that packs to the zero word is clear with every channel zero.
    return std::all_of(raster.pixels.begin(), raster.pixels.end(), [](Rgba p) { return p.a == 255 || ToWord(p) == 0; });
}

}  // namespace

void CairoCanvas::drawRasterScaled(const Raster& raster, double x, double y, double w, double h) {
    // A zero size would give cairo_scale a singular matrix and put the context into an error
    // state.
    if (raster.empty() || w == 0 || h == 0) return;
    // The shortcut surface shares the raster's memory rather than copying it, with a stride of
    // width times sizeof(Rgba); Cairo only reads it as a source here.
    cairo_surface_t* surface =
        AlreadyPremultiplied(raster)
            ? cairo_image_surface_create_for_data(
                  reinterpret_cast<unsigned char*>(const_cast<Rgba*>(raster.pixels.data())), CAIRO_FORMAT_ARGB32,
                  raster.width, raster.height, raster.width * static_cast<int>(sizeof(Rgba)))
            : surfaceFromRaster(raster);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // Maps the raster's pixel grid onto the w × h box: a 16-pixel-wide raster drawn 32 wide is
    // scaled by 2.
    cairo_scale(cr_, w / raster.width, h / raster.height);
    cairo_set_source_surface(cr_, surface, 0, 0);
    // Nearest pixel: 1:1 pictures stay exact and stretched ones keep hard edges.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    // With no extend, only the picture's own pixels are painted inside the rectangle.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_NONE);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, raster.width, raster.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_surface_finish(surface);  // nothing reads the raster's memory after this
    cairo_surface_destroy(surface);
}

void CairoCanvas::setDeviceSpaceSource(cairo_surface_t* tile) {
    // Tiles are locked to the client area's pixel grid, whatever the transform.
    cairo_matrix_t user;
    // Cairo fixes a source pattern to the user space in effect when it is set. Setting it under
    // device_ pins the tile grid there; restoring the user matrix afterwards keeps paths in the
    // caller's coordinates.
    cairo_get_matrix(cr_, &user);
    cairo_set_matrix(cr_, &device_);
    cairo_set_source_surface(cr_, tile, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_set_matrix(cr_, &user);
    cairo_surface_destroy(tile);  // the pattern holds its own reference
}

void CairoCanvas::setBrushSource(const Brush& brush) {
    switch (brush.kind) {
        case Brush::Kind::Solid: setColor(cr_, brush.color); break;
        case Brush::Kind::Hatch: setDeviceSpaceSource(hatchTile(brush)); break;
        case Brush::Kind::Pattern:
            // A pattern brush with an empty raster paints its solid colour instead.
            if (brush.pattern.empty()) setColor(cr_, brush.color);
            else setDeviceSpaceSource(surfaceFromRaster(brush.pattern));
            break;
    }
}

void CairoCanvas::fillPath(const Path& path, FillRule rule, const Brush& brush) {
    if (path.empty()) return;
    // The save and restore keep the source and fill rule from carrying into later drawing.
    cairo_save(cr_);
    setBrushSource(brush);
    addPath(cr_, path);
    cairo_set_fill_rule(cr_, cairoRule(rule));
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::strokePath(const Path& path, const Pen& pen) {
    if (path.empty()) return;
    cairo_save(cr_);
    // Width 0, and any width that comes out below one device pixel, is one pixel.
    double ux = 1, uy = 0;
    // One device pixel measured in user units: under a scale of 2 it is 0.5, so a width-0.4 pen
    // counts as thin and is drawn 0.5 wide.
    cairo_device_to_user_distance(cr_, &ux, &uy);
    double onePixel = std::hypot(ux, uy);
    bool thin = pen.width <= onePixel;
    double width = thin ? onePixel : pen.width;
    cairo_set_line_width(cr_, width);
    switch (pen.cap) {
        case LineCap::Round: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); break;
        case LineCap::Square: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); break;
        case LineCap::Flat: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); break;
    }
    switch (pen.join) {
        case LineJoin::Round: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND); break;
        case LineJoin::Bevel: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL); break;
        case LineJoin::Miter: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER); break;
    }
    std::vector<double> dashes = dashPattern(pen.dash, width, thin);
    if (thin)
        for (double& d : dashes) d *= onePixel;
    // An empty list (Solid) turns dashing off.
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
    setColor(cr_, pen.color);
    addPath(cr_, path);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) {
    // Empty text draws nothing; the save and restore keep the text colour local to this call.
    if (text.empty()) return;
    cairo_save(cr_);
    setColor(cr_, color);
    drawPangoText(cr_, x, y, text, font);
    cairo_restore(cr_);
}

TextMetrics CairoCanvas::measureText(const std::string& text, const FontSpec& font) {
    // Measures on the same context that drawText paints with.
    return measurePangoText(cr_, text, font);
}

}  // namespace tovrin::platform::gtk
