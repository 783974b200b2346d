// Playback device: lines, polygons, rectangles, ellipses, arcs and Béziers, and how
// they are filled with the brush and outlined with the pen.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/metafile/DeviceContext.h"

namespace tovrin::metafile {

// Where a box-shaped figure (rectangle, ellipse, arc ...) is laid out: in canvas
// pixels when the mapping keeps axes apart, so its right and bottom edges can be
// drawn one pixel in as the Windows graphics device does; otherwise in logical
// units, carried to the canvas by the transform afterwards.
struct DeviceContext::Frame {
    // Carries frame coordinates to the canvas; it is the identity when the frame is already in
    // canvas pixels.
    Matrix toCanvas;
    Box box;
    bool inPixels = false;
    // Moves a logical point, such as an arc's start or end, into the frame's own space: a rounded
    // canvas pixel centre when inPixels, otherwise left in logical units.
    PointF place(const DeviceContext& dc, PointF logical) const { return inPixels ? dc.toCanvas(logical) : logical; }
};

// Lays out a box for the box-shaped figures, choosing between a pixel frame and a logical frame by
// looking at the whole transform.
DeviceContext::Frame DeviceContext::boxFrame(const Box& box) const {
    Matrix m = matrix();
    // With no rotation or shear, each axis maps on its own, so the corners can be rounded to
    // pixels. For example, with the identity transform, left 0 and right 10 give l 0 and r 9, so
    // the frame's box runs from 0.5 to 9.5. A zero-width edge (r equal to l) is not pulled in, so
    // r never falls below l.
    if (m.xy == 0 && m.yx == 0) {
        PointF a = toCanvasExact({box.left, box.top}), b = toCanvasExact({box.right, box.bottom});
        double l = std::round(std::min(a.x, b.x)), r = std::round(std::max(a.x, b.x));
        double t = std::round(std::min(a.y, b.y)), bt = std::round(std::max(a.y, b.y));
        if (r > l) r -= 1;
        if (bt > t) bt -= 1;
        // Adding 0.5 puts the edges on pixel centres. The identity matrix means later points need
        // no further mapping.
        return {Matrix::identity(), {l + 0.5, t + 0.5, r + 0.5, bt + 0.5}, true};
    }
    // Otherwise the logical box is only put in order (left not above right, top not above bottom),
    // and the full transform carries each point afterwards.
    return {m,
            {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
             std::max(box.top, box.bottom)},
            false};
}

namespace {

constexpr double Pi = std::numbers::pi;

// Appends the part of the ellipse (cx, cy, rx, ry) from angle a0 by sweep as
// Bézier quarters or less, each point carried by m.
void AppendEllipseArc(Path& path, const Matrix& m, double cx, double cy, double rx, double ry, double a0,
                      double sweep) {
    // Splits the sweep into pieces of at most a quarter turn. A full turn of 2π gives ceil(4 −
    // 1e-9), which is 4. The 1e-9 keeps an exact quarter from becoming two pieces through
    // rounding. A zero sweep still yields one zero-length piece.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (Pi / 2) - 1e-9)));
    double step = sweep / pieces;
    // This is the control-point distance for a Bézier approximating a circular arc of this step;
    // for a quarter turn it is about 0.552.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double s = a0 + step * i, e = s + step;
        // The control points lie along the tangents at both ends on the unit circle, then are
        // scaled by rx and ry, which turns the circle into the ellipse. Only curveTo is emitted,
        // so the caller must already have a current point in the path.
        double x1 = cx + rx * (std::cos(s) - k * std::sin(s)), y1 = cy + ry * (std::sin(s) + k * std::cos(s));
        double x2 = cx + rx * (std::cos(e) + k * std::sin(e)), y2 = cy + ry * (std::sin(e) - k * std::cos(e));
        double x3 = cx + rx * std::cos(e), y3 = cy + ry * std::sin(e);
        // Points are built in frame space and only then carried by m, so a rotating transform
        // bends the whole ellipse.
        m.apply(x1, y1);
        m.apply(x2, y2);
        m.apply(x3, y3);
        path.curveTo(x1, y1, x2, y2, x3, y3);
    }
}

// Adds a single point carried by m, either starting a new figure or extending the current one.
void MoveOrLine(Path& path, const Matrix& m, double x, double y, bool line) {
    m.apply(x, y);
    if (line) path.lineTo(x, y);
    else path.moveTo(x, y);
}

}  // namespace

// ---- filling and outlining ----

platform::Pen DeviceContext::canvasPen() const {
    const PenObject& pen = state_.pen;
    Matrix m = matrix();
    // The width is scaled by the length of the transformed x axis, rounded, and never less than 1.
    // A width of 3 under a scale of 2 gives 6; a width of 0 gives 1.
    double width = std::max(1.0, std::round(std::hypot(m.xx * pen.width, m.yx * pen.width)));
    platform::Pen out;
    out.color = pen.color;
    out.width = width;
    out.cap = pen.cap;
    out.join = pen.join;
    // Dashes of a plain pen only show while it is one pixel wide.
    bool dashed = pen.geometric || width <= 1;
    using S = PenObject::Style;
    // UserStyle is drawn as a plain dash and Alternate as a dot. Every other style, Null included,
    // strokes solid here; paint skips Null pens before this is reached.
    switch (pen.style) {
        case S::Dash:
        case S::UserStyle: out.dash = dashed ? platform::DashStyle::Dash : platform::DashStyle::Solid; break;
        case S::Dot:
        case S::Alternate: out.dash = dashed ? platform::DashStyle::Dot : platform::DashStyle::Solid; break;
        case S::DashDot: out.dash = dashed ? platform::DashStyle::DashDot : platform::DashStyle::Solid; break;
        case S::DashDotDot: out.dash = dashed ? platform::DashStyle::DashDotDot : platform::DashStyle::Solid; break;
        default: out.dash = platform::DashStyle::Solid; break;
    }
    return out;
}

platform::Brush DeviceContext::canvasBrush(const BrushObject& brush) {
    platform::Brush out;
    out.color = brush.color;
    // Hatches take their gap colour and whether gaps are filled from the current background state,
    // not from the brush.
    if (brush.kind == BrushObject::Kind::Hatch) {
        out.kind = platform::Brush::Kind::Hatch;
        out.hatch = brush.hatch;
        out.opaqueBackground = state_.opaqueBackground;
        out.background = state_.backgroundColor;
    } else if (brush.kind == BrushObject::Kind::Pattern && brush.pattern && !brush.pattern->empty()) {
        out.kind = platform::Brush::Kind::Pattern;
        // The pattern is charged to the budget before its pixels are copied.
        budget().chargePixels(brush.pattern->pixels.size());
        out.pattern = *brush.pattern;
        // In a monochrome pattern, black pixels take the text colour and all others take the
        // background colour.
        if (brush.monochrome)
            for (auto& p : out.pattern.pixels)
                p = (p.r == 0 && p.g == 0 && p.b == 0) ? state_.textColor : state_.backgroundColor;
    }
    // Solid and other kinds carry only the brush colour.
    return out;
}

void DeviceContext::fillWith(const Path& path, const BrushObject& brush) {
    // A Null brush, or a pattern brush without pixels, fills nothing. The fill rule follows the
    // device's polygon fill mode.
    if (brush.kind == BrushObject::Kind::Null) return;
    if (brush.kind == BrushObject::Kind::Pattern && (!brush.pattern || brush.pattern->empty())) return;
    canvas_.fillPath(path, state_.windingFill ? platform::FillRule::Winding : platform::FillRule::EvenOdd,
                     canvasBrush(brush));
}

void DeviceContext::paint(const Path& path, bool fill, bool stroke) {
    // While a path is being recorded, the figure is only collected (in canvas coordinates) and
    // nothing is painted.
    if (path.empty()) return;
    if (inPath_) {
        // These figures stand on their own: a later line starts again from the
        // current position.
        path_.segments.insert(path_.segments.end(), path.segments.begin(), path.segments.end());
        figureOpen_ = false;
        return;
    }
    // The clip is brought up to date before any drawing. Filling comes before stroking, so the
    // outline lies over the fill.
    applyClip();
    if (fill) fillWith(path, state_.brush);
    if (stroke && state_.pen.style != PenObject::Style::Null) canvas_.strokePath(path, canvasPen());
}

void DeviceContext::fillRegion(const Path& path, const BrushObject& brush) {
    // Unlike paint, this ignores regions while a path is being recorded, and it applies the clip
    // even when the brush is Null. It always uses the winding rule, so overlapping rectangles fill
    // as their union.
    if (path.empty() || inPath_) return;
    applyClip();
    if (brush.kind == BrushObject::Kind::Null) return;
    canvas_.fillPath(path, platform::FillRule::Winding, canvasBrush(brush));
}

// ---- lines ----

void DeviceContext::moveTo(PointF p) {
    state_.current = p;
    // Inside a path, marking the figure closed makes the next line start a new figure at this
    // point.
    if (inPath_) figureOpen_ = false;
}

void DeviceContext::lineTo(PointF p) { polylineTo({p}); }

// With no points, neither the path nor the current position changes.
void DeviceContext::polylineTo(const std::vector<PointF>& points) {
    if (points.empty()) return;
    // Inside a path, the lines extend the open figure. Outside one, they are stroked starting from
    // the current position.
    if (inPath_) {
        ensureFigure();
        for (PointF c : toCanvasPoints(points)) path_.lineTo(c.x, c.y);
    } else {
        Path p;
        PointF c = toCanvas(state_.current);
        p.moveTo(c.x, c.y);
        for (PointF q : toCanvasPoints(points)) p.lineTo(q.x, q.y);
        paint(p, false, true);
    }
    // The current position stays in logical units.
    state_.current = points.back();
}

void DeviceContext::polyline(const std::vector<PointF>& points) {
    // Fewer than two points draw nothing. Unlike polylineTo, this neither uses nor moves the
    // current position.
    if (points.size() < 2) return;
    Path p;
    auto canvasPoints = toCanvasPoints(points);
    p.moveTo(canvasPoints[0].x, canvasPoints[0].y);
    for (std::size_t i = 1; i < canvasPoints.size(); ++i) p.lineTo(canvasPoints[i].x, canvasPoints[i].y);
    paint(p, false, true);
}

void DeviceContext::polyPolyline(const std::vector<std::vector<PointF>>& lines) {
    for (const auto& line : lines) polyline(line);
}

void DeviceContext::polygon(const std::vector<PointF>& points) { polyPolygon({points}); }

void DeviceContext::polyPolygon(const std::vector<std::vector<PointF>>& polygons) {
    // All the polygons go into one path, so the fill rule counts their overlaps together; with
    // even-odd fill, an inner polygon cuts a hole. Polygons with fewer than two points are
    // skipped, and if every one is skipped, paint gets an empty path and draws nothing.
    Path p;
    for (const auto& polygon : polygons) {
        if (polygon.size() < 2) continue;
        auto c = toCanvasPoints(polygon);
        p.moveTo(c[0].x, c[0].y);
        for (std::size_t i = 1; i < c.size(); ++i) p.lineTo(c[i].x, c[i].y);
        p.close();
    }
    paint(p, true, true);
}

void DeviceContext::polyBezier(const std::vector<PointF>& points) {
    if (points.size() < 4) return;
    auto c = toCanvasPoints(points);
    Path p;
    p.moveTo(c[0].x, c[0].y);
    // Curves use the first point followed by triples of points; one or two extra points at the end
    // are dropped. Six points give one curve, and points 4 and 5 are ignored.
    for (std::size_t i = 1; i + 2 < c.size(); i += 3)
        p.curveTo(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, c[i + 2].x, c[i + 2].y);
    paint(p, false, true);
}

void DeviceContext::polyBezierTo(const std::vector<PointF>& points) {
    if (points.size() < 3) return;
    auto c = toCanvasPoints(points);
    Path p;
    // Inside a path, p starts with no moveTo, so its curves continue the figure's last point.
    if (inPath_) ensureFigure();
    else {
        PointF s = toCanvas(state_.current);
        p.moveTo(s.x, s.y);
    }
    std::size_t used = 0;
    // Five points give one curve: used becomes 3 and the current position becomes points[2]. The
    // trailing points are ignored.
    for (std::size_t i = 0; i + 2 < c.size(); i += 3, used += 3)
        p.curveTo(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, c[i + 2].x, c[i + 2].y);
    if (inPath_) path_.segments.insert(path_.segments.end(), p.segments.begin(), p.segments.end());
    else paint(p, false, true);
    if (used > 0) state_.current = points[used - 1];
}

// ---- box-shaped figures ----

void DeviceContext::rectangle(const Box& box) {
    // In a pixel frame, the corners are pixel centres with the right and bottom edges already
    // pulled one pixel in.
    Frame f = boxFrame(box);
    Path p;
    MoveOrLine(p, f.toCanvas, f.box.left, f.box.top, false);
    MoveOrLine(p, f.toCanvas, f.box.right, f.box.top, true);
    MoveOrLine(p, f.toCanvas, f.box.right, f.box.bottom, true);
    MoveOrLine(p, f.toCanvas, f.box.left, f.box.bottom, true);
    p.close();
    paint(p, true, true);
}

void DeviceContext::roundRect(const Box& box, double cornerWidth, double cornerHeight) {
    Frame f = boxFrame(box);
    double rx = std::fabs(cornerWidth) / 2, ry = std::fabs(cornerHeight) / 2;
    // Corner sizes are logical; in a pixel frame they are converted by the transform's diagonal
    // scales.
    if (f.inPixels) {
        Matrix m = matrix();
        rx = std::fabs(cornerWidth * m.xx) / 2;
        ry = std::fabs(cornerHeight * m.yy) / 2;
    }
    const Box& b = f.box;
    // Corners are clamped to half the box. A 10-wide logical box with a corner width of 40 gets rx
    // 5, which rounds its ends fully.
    rx = std::min(rx, (b.right - b.left) / 2);
    ry = std::min(ry, (b.bottom - b.top) / 2);
    Path p;
    MoveOrLine(p, f.toCanvas, b.left + rx, b.top, false);
    MoveOrLine(p, f.toCanvas, b.right - rx, b.top, true);
    // The outline runs clockwise on screen (y down): the top edge, then each corner as a quarter
    // turn of +π/2, starting from −π/2 at the top right.
    AppendEllipseArc(p, f.toCanvas, b.right - rx, b.top + ry, rx, ry, -Pi / 2, Pi / 2);
    MoveOrLine(p, f.toCanvas, b.right, b.bottom - ry, true);
    AppendEllipseArc(p, f.toCanvas, b.right - rx, b.bottom - ry, rx, ry, 0, Pi / 2);
    MoveOrLine(p, f.toCanvas, b.left + rx, b.bottom, true);
    AppendEllipseArc(p, f.toCanvas, b.left + rx, b.bottom - ry, rx, ry, Pi / 2, Pi / 2);
    MoveOrLine(p, f.toCanvas, b.left, b.top + ry, true);
    AppendEllipseArc(p, f.toCanvas, b.left + rx, b.top + ry, rx, ry, Pi, Pi / 2);
    p.close();
    paint(p, true, true);
}

void DeviceContext::ellipse(const Box& box) {
    Frame f = boxFrame(box);
    const Box& b = f.box;
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2, rx = (b.right - b.left) / 2,
           ry = (b.bottom - b.top) / 2;
    Path p;
    // Starts at the rightmost point and makes one full turn, which gives four Bézier quarters.
    MoveOrLine(p, f.toCanvas, cx + rx, cy, false);
    AppendEllipseArc(p, f.toCanvas, cx, cy, rx, ry, 0, 2 * Pi);
    p.close();
    paint(p, true, true);
}

Path DeviceContext::arcPath(ArcKind kind, const Box& box, PointF start, PointF end, bool connect,
                            PointF* endPoint) const {
    Frame f = boxFrame(box);
    const Box& b = f.box;
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2, rx = (b.right - b.left) / 2,
           ry = (b.bottom - b.top) / 2;
    // The start and end points only give directions from the centre, so they need not lie on the
    // ellipse. They are moved into the frame so the angles are measured where the box is.
    PointF s = f.place(*this, start), e = f.place(*this, end);
    // Angles on the ellipse squeezed to a circle; no division, so flat boxes work.
    double a0 = std::atan2((s.y - cy) * rx, (s.x - cx) * ry);
    double a1 = std::atan2((e.y - cy) * rx, (e.x - cx) * ry);
    // Counter-clockwise on screen is towards smaller angles, y pointing down; a
    // mirroring transform turns that round.
    bool decreasing = !state_.clockwiseArcs;
    const Matrix& m = f.toCanvas;
    // A negative determinant means the transform mirrors the picture.
    if (m.xx * m.yy - m.xy * m.yx < 0) decreasing = !decreasing;
    // The turn is brought into (0, 2π], so equal start and end angles draw the whole ellipse. For
    // example, a0 = 0 and a1 = π/2 turning in the decreasing direction give −π/2, then 3π/2, so
    // the sweep is −3π/2.
    double turn = decreasing ? a0 - a1 : a1 - a0;
    while (turn <= 1e-12) turn += 2 * Pi;
    while (turn > 2 * Pi) turn -= 2 * Pi;
    double sweep = decreasing ? -turn : turn;

    Path p;
    // A pie runs from the centre out to the start, then along the arc, and close brings it back to
    // the centre. A chord closes straight between the arc's ends.
    if (kind == ArcKind::Pie) {
        MoveOrLine(p, m, cx, cy, false);
        MoveOrLine(p, m, cx + rx * std::cos(a0), cy + ry * std::sin(a0), true);
    } else {
        // connect draws a line to the arc's start from wherever the path already is, instead of
        // starting a new figure.
        MoveOrLine(p, m, cx + rx * std::cos(a0), cy + ry * std::sin(a0), connect);
    }
    AppendEllipseArc(p, m, cx, cy, rx, ry, a0, sweep);
    if (kind != ArcKind::Arc) p.close();
    // The end point is given in frame space: canvas pixels in a pixel frame, logical units
    // otherwise.
    if (endPoint) {
        double x = cx + rx * std::cos(a0 + sweep), y = cy + ry * std::sin(a0 + sweep);
        *endPoint = {x, y};
    }
    return p;
}

void DeviceContext::arc(ArcKind kind, const Box& box, PointF start, PointF end) {
    // Only chords and pies are filled; a plain arc is just stroked.
    paint(arcPath(kind, box, start, end, false, nullptr), kind != ArcKind::Arc, true);
}

void DeviceContext::arcTo(const Box& box, PointF start, PointF end) {
    PointF last;
    // The returned path begins with a line rather than a move, so it joins the current position to
    // the arc's start.
    Path p = arcPath(ArcKind::Arc, box, start, end, true, &last);
    if (inPath_) {
        ensureFigure();
        path_.segments.insert(path_.segments.end(), p.segments.begin(), p.segments.end());
    } else {
        PointF c = toCanvas(state_.current);
        Path q;
        q.moveTo(c.x, c.y);
        q.segments.insert(q.segments.end(), p.segments.begin(), p.segments.end());
        paint(q, false, true);
    }
    // The current position becomes the arc's end, back in logical units.
    Frame f = boxFrame(box);
    if (f.inPixels) {
        Matrix m = matrix();
        double det = m.xx * m.yy;
        // In a pixel frame, the end point is a canvas pixel centre. Subtracting the half pixel and
        // inverting the axis-aligned transform brings it back to logical units. A zero scale
        // leaves the point as it is.
        if (det != 0) last = {(last.x - 0.5 - m.x0) / m.xx, (last.y - 0.5 - m.y0) / m.yy};
    }
    state_.current = last;
}

void DeviceContext::angleArc(PointF centre, double radius, double startDeg, double sweepDeg) {
    // Non-finite input draws nothing and leaves the current position unchanged.
    if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg) || !std::isfinite(radius)) return;
    // Clamping the sweep to ten turns bounds the curve count: 3600° gives 40 Bézier pieces.
    sweepDeg = std::clamp(sweepDeg, -3600.0, 3600.0);
    // Angles count counter-clockwise in logical space with y pointing down.
    double a0 = -startDeg * Pi / 180, sweep = -sweepDeg * Pi / 180;
    Matrix m = matrix();
    Path p;
    PointF c = toCanvas(state_.current);
    if (inPath_) ensureFigure();
    else p.moveTo(c.x, c.y);
    // A line goes from the current position to the arc's start, then the arc follows.
    MoveOrLine(p, m, centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), true);
    AppendEllipseArc(p, m, centre.x, centre.y, radius, radius, a0, sweep);
    if (inPath_) path_.segments.insert(path_.segments.end(), p.segments.begin(), p.segments.end());
    else paint(p, false, true);
    // The current position becomes the arc's end, still in logical units.
    state_.current = {centre.x + radius * std::cos(a0 + sweep), centre.y + radius * std::sin(a0 + sweep)};
}

void DeviceContext::setPixel(PointF p, platform::Rgba color) {
    if (inPath_) return;
    applyClip();
    PointF c = toCanvas(p);
    // Points beyond the canvas scale are dropped before the conversion to int, which keeps that
    // conversion in range. floor picks the pixel holding the rounded centre.
    if (!OnCanvasScale(c)) return;
    canvas_.fillRect({static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)), 1, 1}, color);
}

}  // namespace tovrin::metafile
