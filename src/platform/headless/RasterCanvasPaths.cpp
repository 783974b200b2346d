// Raster canvas: path filling, stroking and clipping by scanlines, without
// anti-aliasing: a pixel belongs to a shape when its centre lies inside.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>

#include "platform/headless/RasterCanvas.h"

namespace tovrin::platform::headless {

namespace {

using Polyline = std::vector<PointF>;

struct Figure {
    Polyline points;
    bool closed = false;
};

constexpr int MaxCurvePieces = 128;

// The path's figures in device pixels, curves cut into short lines.
std::vector<Figure> Flatten(const Path& path, const Matrix& m) {
    std::vector<Figure> figures;
    PointF last{0, 0}, start{0, 0};
    auto device = [&](PointF p) {
        m.apply(p.x, p.y);
        return p;
    };
    auto current = [&]() -> Figure& {
        if (figures.empty() || figures.back().closed) {
            figures.push_back({{last}, false});
            start = last;
        }
        return figures.back();
    };
    for (const auto& s : path.segments) {
        switch (s.op) {
            case Path::Op::MoveTo:
                last = start = device(s.p[0]);
                figures.push_back({{last}, false});
                break;
            case Path::Op::LineTo:
                last = device(s.p[0]);
                current().points.push_back(last);
                break;
            case Path::Op::CurveTo: {
                PointF p0 = last, p1 = device(s.p[0]), p2 = device(s.p[1]), p3 = device(s.p[2]);
                double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                                std::hypot(p3.x - p2.x, p3.y - p2.y);
                int pieces = std::isfinite(length)
                                 ? static_cast<int>(std::clamp(std::ceil(length / 3), 1.0, double{MaxCurvePieces}))
                                 : 1;
                Figure& f = current();
                for (int i = 1; i <= pieces; ++i) {
                    double t = static_cast<double>(i) / pieces, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    f.points.push_back(
                        {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
                }
                last = p3;
                break;
            }
            case Path::Op::Close:
                if (!figures.empty() && !figures.back().closed) {
                    figures.back().closed = true;
                    last = start;
                }
                break;
        }
    }
    return figures;
}

struct Edge {
    double yTop, yBottom, xAtTop, slope;  // x = xAtTop + (y - yTop) * slope
    int direction;
};

// What a scanline fill works in, kept from one fill to the next where a stroke fills
// many small pieces.
struct ScanBuffers {
    std::vector<Edge> edges;
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
};

// Marks in mask (width x height, one byte per pixel) every pixel whose centre the
// polygons (each closed implicitly) cover under the fill rule.
void Rasterise(std::span<const Polyline> polygons, FillRule rule, int width, int height,
               std::vector<std::uint8_t>& mask, ScanBuffers& buffers) {
    std::vector<Edge>& edges = buffers.edges;
    edges.clear();
    for (const auto& poly : polygons) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
            PointF a = poly[i], b = poly[(i + 1) % poly.size()];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            if (a.y == b.y) continue;
            int direction = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                direction = -1;
            }
            edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), direction});
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    double firstY = std::max(0.0, std::floor(edges.front().yTop - 0.5));
    int y = static_cast<int>(std::min<double>(firstY, height));
    std::size_t next = 0;
    std::vector<const Edge*>& active = buffers.active;
    std::vector<std::pair<double, int>>& crossings = buffers.crossings;
    active.clear();
    for (; y < height; ++y) {
        double centre = y + 0.5;
        while (next < edges.size() && edges[next].yTop <= centre) active.push_back(&edges[next++]);
        std::erase_if(active, [&](const Edge* e) { return e->yBottom <= centre; });
        if (active.empty()) {
            if (next == edges.size()) break;
            continue;
        }
        crossings.clear();
        for (const Edge* e : active)
            if (e->yTop <= centre) crossings.push_back({e->xAtTop + (centre - e->yTop) * e->slope, e->direction});
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::EvenOdd ? 1 : crossings[i].second;
            bool inside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (!inside) continue;
            double from = std::ceil(crossings[i].first - 0.5), to = std::ceil(crossings[i + 1].first - 0.5);
            int x0 = static_cast<int>(std::clamp(from, 0.0, static_cast<double>(width)));
            int x1 = static_cast<int>(std::clamp(to, 0.0, static_cast<double>(width)));
            std::fill(mask.begin() + static_cast<std::ptrdiff_t>(y) * width + x0,
                      mask.begin() + static_cast<std::ptrdiff_t>(y) * width + x1, 1);
        }
    }
}

std::vector<Polyline> Polygons(const std::vector<Figure>& figures) {
    std::vector<Polyline> out;
    for (const auto& f : figures)
        if (f.points.size() >= 2) out.push_back(f.points);
    return out;
}

double DeviceScale(const Matrix& m) { return std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)); }

// ---- stroking ----

// One-pixel pens use the fixed pixel patterns of thin lines; wider pens a pattern
// in units of their width.
std::vector<double> DashPattern(DashStyle style, bool thin) {
    switch (style) {
        case DashStyle::Dash: return thin ? std::vector<double>{18, 6} : std::vector<double>{3, 1};
        case DashStyle::Dot: return thin ? std::vector<double>{3, 3} : std::vector<double>{1, 1};
        case DashStyle::DashDot: return thin ? std::vector<double>{9, 6, 3, 6} : std::vector<double>{3, 1, 1, 1};
        case DashStyle::DashDotDot:
            return thin ? std::vector<double>{9, 3, 3, 3, 3, 3} : std::vector<double>{3, 1, 1, 1, 1, 1};
        default: return {};
    }
}

// The part of the line a..b (as distances from a) that can reach the box.
bool VisibleSpan(PointF a, PointF b, double lo, double hiX, double hiY, double length, double& u0, double& u1) {
    double t0 = 0, t1 = 1;
    auto axis = [&](double p, double d, double hi) {
        if (d == 0) return p >= lo && p <= hi;
        double ta = (lo - p) / d, tb = (hi - p) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!axis(a.x, b.x - a.x, hiX) || !axis(a.y, b.y - a.y, hiY)) return false;
    u0 = t0 * length;
    u1 = t1 * length;
    return true;
}

// Cuts a figure into its dashes, the pattern running on across corners. Only the
// part of each line near the raster is cut, so a huge line cannot make millions.
std::vector<Figure> Dashes(const Figure& f, const std::vector<double>& pattern, double scale, double margin, int width,
                           int height) {
    std::vector<Figure> out;
    Polyline pts = f.points;
    if (f.closed && !pts.empty()) pts.push_back(pts.front());
    double period = 0;
    for (double d : pattern) period += d * scale;
    double phase = 0;  // distance into the pattern where the line starts
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        PointF a = pts[i], b = pts[i + 1];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(length) || length == 0) continue;
        double u0, u1;
        if (VisibleSpan(a, b, -margin, width + margin, height + margin, length, u0, u1)) {
            // Counted from u0, not from a: far from a, adding one dash to the distance
            // would not change it, and the walk would never end.
            double v = -std::fmod(phase + u0, period), span = u1 - u0;
            for (std::size_t k = 0; v <= span; k = (k + 1) % pattern.size()) {
                double next = v + pattern[k] * scale;
                double from = u0 + std::max(v, 0.0), to = u0 + std::min(next, span);
                if (k % 2 == 0 && to > from) {
                    out.push_back({{{a.x + (b.x - a.x) * from / length, a.y + (b.y - a.y) * from / length},
                                    {a.x + (b.x - a.x) * to / length, a.y + (b.y - a.y) * to / length}},
                                   false});
                }
                v = next;
            }
        }
        phase = std::fmod(phase + length, period);
    }
    return out;
}

void Circle(PointF c, double r, Polyline& p) {
    p.clear();
    int n = static_cast<int>(std::clamp(r * 2, 8.0, 64.0));
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

void MarkThinLine(PointF a, PointF b, int width, int height, std::vector<std::uint8_t>& mask) {
    double dx = b.x - a.x, dy = b.y - a.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // Walk only the part that can lie on the raster.
    double t0 = 0, t1 = 1;
    if (!VisibleSpan(a, b, -1, width + 1, height + 1, 1, t0, t1)) return;
    // Steps of at most one pixel along the visible part, which is short.
    PointF from{a.x + dx * t0, a.y + dy * t0}, to{a.x + dx * t1, a.y + dy * t1};
    double ddx = to.x - from.x, ddy = to.y - from.y;
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(ddx), std::fabs(ddy))));
    for (int i = 0; i <= steps; ++i) {
        double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
        double px = std::floor(from.x + ddx * t), py = std::floor(from.y + ddy * t);
        if (px >= 0 && py >= 0 && px < width && py < height)
            mask[static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px)] = 1;
    }
}

// False when the polygon lies wholly off the raster, so that filling it marks nothing.
// NaN coordinates compare false and keep it in, for the fill to sort out.
bool MayCover(const Polyline& polygon, int width, int height) {
    auto all = [&](auto off) { return std::all_of(polygon.begin(), polygon.end(), off); };
    return !(all([](PointF q) { return q.x < 0; }) || all([](PointF q) { return q.y < 0; }) ||
             all([&](PointF q) { return q.x > width; }) || all([&](PointF q) { return q.y > height; }));
}

// True when the polygon's corners lie on or beyond every side of the raster, so that it
// may have marked every pixel.
bool SpansRaster(const Polyline& polygon, int width, int height) {
    bool left = false, top = false, right = false, bottom = false;
    for (PointF q : polygon) {
        left = left || q.x <= 0;
        top = top || q.y <= 0;
        right = right || q.x >= width;
        bottom = bottom || q.y >= height;
    }
    return left && top && right && bottom;
}

bool AllMarked(const std::vector<std::uint8_t>& mask) { return !std::memchr(mask.data(), 0, mask.size()); }

// A wide line is the union of its pieces (one quadrilateral a segment, and the caps
// and joins), each filled on its own so that their directions cannot cancel out.
// A piece that lies off the raster is not filled at all. Once the raster is all marked
// (a pen wider than the raster marks it all with its first piece), no later piece can
// change it: returns true there, without filling the rest.
bool MarkWideFigure(const Figure& f, const Pen& pen, double w, int width, int height, std::vector<std::uint8_t>& mask,
                    ScanBuffers& buffers) {
    const Polyline& p = f.points;
    double half = w / 2;
    Polyline piece;
    // Fills the piece; true once the raster is all marked.
    auto fill = [&] {
        if (!MayCover(piece, width, height)) return false;
        Rasterise({&piece, 1}, FillRule::Winding, width, height, mask, buffers);
        return SpansRaster(piece, width, height) && AllMarked(mask);
    };
    auto mark = [&](std::initializer_list<PointF> points) {
        piece.assign(points);
        return fill();
    };
    auto markCircle = [&](PointF c) {
        Circle(c, half, piece);
        return fill();
    };
    std::size_t n = p.size();
    std::size_t segments = f.closed ? n : n - 1;
    auto unit = [](PointF a, PointF b) {
        double l = std::hypot(b.x - a.x, b.y - a.y);
        return l > 0 ? PointF{(b.x - a.x) / l, (b.y - a.y) / l} : PointF{0, 0};
    };
    for (std::size_t i = 0; i < segments; ++i) {
        PointF a = p[i], b = p[(i + 1) % n];
        PointF d = unit(a, b);
        if (d.x == 0 && d.y == 0) continue;
        if (!f.closed && pen.cap == LineCap::Square) {
            if (i == 0) a = {a.x - d.x * half, a.y - d.y * half};
            if (i + 1 == segments) b = {b.x + d.x * half, b.y + d.y * half};
        }
        PointF nrm{-d.y * half, d.x * half};
        if (mark({{a.x + nrm.x, a.y + nrm.y},
                  {b.x + nrm.x, b.y + nrm.y},
                  {b.x - nrm.x, b.y - nrm.y},
                  {a.x - nrm.x, a.y - nrm.y}}))
            return true;
    }
    // Joins at inner vertices (every vertex of a closed figure).
    for (std::size_t i = 0; i < n; ++i) {
        bool end = !f.closed && (i == 0 || i + 1 == n);
        if (end) {
            if (pen.cap == LineCap::Round && markCircle(p[i])) return true;
            continue;
        }
        if (pen.join == LineJoin::Round) {
            if (markCircle(p[i])) return true;
            continue;
        }
        PointF prev = p[(i + n - 1) % n], next = p[(i + 1) % n];
        PointF d1 = unit(prev, p[i]), d2 = unit(p[i], next);
        PointF n1{-d1.y * half, d1.x * half}, n2{-d2.y * half, d2.x * half};
        if (mark({p[i], {p[i].x + n1.x, p[i].y + n1.y}, {p[i].x + n2.x, p[i].y + n2.y}}) ||
            mark({p[i], {p[i].x - n1.x, p[i].y - n1.y}, {p[i].x - n2.x, p[i].y - n2.y}}))
            return true;
        if (pen.join == LineJoin::Miter) {
            double cosTurn = d1.x * d2.x + d1.y * d2.y;
            double miter = 1 / std::sqrt(std::max(1e-12, (1 + cosTurn) / 2));  // miter length over half width
            if (miter <= 10) {
                PointF bis{n1.x + n2.x, n1.y + n2.y};
                double bl = std::hypot(bis.x, bis.y);
                if (bl > 0) {
                    PointF tip{bis.x / bl * half * miter, bis.y / bl * half * miter};
                    double side = d1.x * d2.y - d1.y * d2.x;  // the outer side of the turn
                    double s = side > 0 ? -1 : 1;
                    PointF o1{p[i].x + s * n1.x, p[i].y + s * n1.y}, o2{p[i].x + s * n2.x, p[i].y + s * n2.y};
                    if (mark({p[i], o1, {p[i].x + s * tip.x, p[i].y + s * tip.y}, o2})) return true;
                }
            }
        }
    }
    return false;
}

// The rows from the first that holds a marked pixel to the last (end exclusive): a
// small shape on a large raster paints only its own rows.
std::pair<int, int> MarkedRows(const std::vector<std::uint8_t>& mask, int width, int height) {
    auto marked = [&](int y) {
        return std::memchr(mask.data() + static_cast<std::size_t>(y) * width, 1, static_cast<std::size_t>(width));
    };
    int top = 0, bottom = height;
    while (top < bottom && !marked(top)) ++top;
    while (bottom > top && !marked(bottom - 1)) --bottom;
    return {top, bottom};
}

int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Hatch lines on the 8 x 8 tile that repeats from the raster's top-left corner.
bool HatchAt(HatchStyle style, int x, int y) {
    int tx = Wrap(x, 8), ty = Wrap(y, 8);
    bool h = ty == 7, v = tx == 7, f = tx == ty, b = tx + ty == 7;
    switch (style) {
        case HatchStyle::Horizontal: return h;
        case HatchStyle::Vertical: return v;
        case HatchStyle::ForwardDiagonal: return f;
        case HatchStyle::BackwardDiagonal: return b;
        case HatchStyle::Cross: return h || v;
        case HatchStyle::DiagonalCross: return f || b;
    }
    return false;
}

}  // namespace

void RasterCanvas::clipPath(const Path& path, FillRule rule) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(target_.width) * target_.height, 0);
    ScanBuffers buffers;
    Rasterise(Polygons(Flatten(path, state_.matrix)), rule, target_.width, target_.height, mask, buffers);
    if (state_.clip.empty()) {
        state_.clip = std::move(mask);
    } else {
        for (std::size_t i = 0; i < mask.size(); ++i) state_.clip[i] &= mask[i];
    }
}

std::vector<std::uint8_t>& RasterCanvas::emptyShape() {
    if (shape_.size() != static_cast<std::size_t>(target_.width) * target_.height)
        shape_.assign(static_cast<std::size_t>(target_.width) * target_.height, 0);
    return shape_;
}

void RasterCanvas::fillPath(const Path& path, FillRule rule, const Brush& brush) {
    int w = target_.width, h = target_.height;
    std::vector<std::uint8_t>& mask = emptyShape();
    ScanBuffers buffers;
    Rasterise(Polygons(Flatten(path, state_.matrix)), rule, w, h, mask, buffers);
    bool pattern = brush.kind == Brush::Kind::Pattern && !brush.pattern.empty();
    const auto [top, bottom] = MarkedRows(mask, w, h);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask[static_cast<std::size_t>(y) * w + x]) continue;
            switch (brush.kind) {
                case Brush::Kind::Solid: blend(x, y, brush.color); break;
                case Brush::Kind::Hatch:
                    if (HatchAt(brush.hatch, x, y)) blend(x, y, brush.color);
                    else if (brush.opaqueBackground) blend(x, y, brush.background);
                    break;
                case Brush::Kind::Pattern:
                    if (pattern)
                        blend(x, y, brush.pattern.at(Wrap(x, brush.pattern.width), Wrap(y, brush.pattern.height)));
                    break;
            }
        }
    std::fill(mask.begin() + static_cast<std::ptrdiff_t>(top) * w,
              mask.begin() + static_cast<std::ptrdiff_t>(bottom) * w, 0);
}

void RasterCanvas::strokePath(const Path& path, const Pen& pen) {
    int w = target_.width, h = target_.height;
    double width = pen.width <= 0 ? 1 : pen.width * DeviceScale(state_.matrix);
    if (!std::isfinite(width)) return;
    std::vector<Figure> figures = Flatten(path, state_.matrix);
    bool thin = width <= 1.5;
    std::vector<double> pattern = DashPattern(pen.dash, thin);
    if (!pattern.empty()) {
        std::vector<Figure> dashed;
        for (const auto& f : figures) {
            auto d = Dashes(f, pattern, thin ? 1.0 : width, width + 2, w, h);
            dashed.insert(dashed.end(), d.begin(), d.end());
        }
        figures = std::move(dashed);
    }
    std::vector<std::uint8_t>& mask = emptyShape();
    ScanBuffers buffers;
    for (const auto& f : figures) {
        if (f.points.empty()) continue;
        if (thin) {
            if (f.points.size() == 1) MarkThinLine(f.points[0], f.points[0], w, h, mask);
            for (std::size_t i = 0; i + 1 < f.points.size(); ++i)
                MarkThinLine(f.points[i], f.points[i + 1], w, h, mask);
            if (f.closed && f.points.size() > 2) MarkThinLine(f.points.back(), f.points.front(), w, h, mask);
        } else if (MarkWideFigure(f, pen, width, w, h, mask, buffers)) {
            break;
        }
    }
    const auto [top, bottom] = MarkedRows(mask, w, h);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[static_cast<std::size_t>(y) * w + x]) blend(x, y, pen.color);
    std::fill(mask.begin() + static_cast<std::ptrdiff_t>(top) * w,
              mask.begin() + static_cast<std::ptrdiff_t>(bottom) * w, 0);
}

}  // namespace tovrin::platform::headless
