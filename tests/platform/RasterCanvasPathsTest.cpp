// The raster canvas's paths: which pixels a fill, a stroke and a clip cover
// (pixel centres inside, no anti-aliasing), so metafile tests can count on them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/headless/RasterCanvas.h"

namespace tovrin::platform::headless {
namespace {

// Tests compare every pixel nothing was drawn on with Clear, so a raster made from its width and
// height alone is expected to start all zero.
constexpr Rgba Clear{0, 0, 0, 0}, Ink{0, 0, 255, 255};

// Builds a closed path: a move to the first point, then a line to each later one, then close. The
// flag is cleared after every point, so only the first point moves.
Path Polygon(std::initializer_list<PointF> points) {
    Path p;
    bool first = true;
    for (PointF q : points) {
        if (first) p.moveTo(q.x, q.y);
        else p.lineTo(q.x, q.y);
        first = false;
    }
    p.close();
    return p;
}

// Counts only exact matches; a blended edge pixel of another shade is not counted.
int Count(const Raster& r, Rgba c) {
    int n = 0;
    for (const auto& p : r.pixels) n += p == c;
    return n;
}

// Only the colour is set; every other field keeps Brush's default.
Brush Solid() {
    Brush b;
    b.color = Ink;
    return b;
}

TEST(RasterCanvasPaths, FillCoversThePixelsWhoseCentresAreInside) {
    Raster r(20, 20);
    RasterCanvas c(r);
    // The square spans 2..6, so the pixel centres 2.5 to 5.5 in each direction are inside: 4 x 4 =
    // 16 pixels. Pixel (6, 6) has its centre at 6.5, outside.
    c.fillPath(Polygon({{2, 2}, {6, 2}, {6, 6}, {2, 6}}), FillRule::Winding, Solid());
    EXPECT_EQ(Count(r, Ink), 16);
    EXPECT_EQ(r.at(2, 2), Ink);
    EXPECT_EQ(r.at(6, 6), Clear);
    // A circle of radius 8 from four Bézier quarters covers about 64 pi pixels.
    Raster circle(20, 20);
    RasterCanvas cc(circle);
    Path p;
    // 0.5523 is the usual factor for drawing a quarter circle with one cubic Bézier curve, scaled
    // here to radius 8.
    double k = 8 * 0.5523;
    // The four quarters run from the right-most point (18, 10) through (10, 18), (2, 10) and (10,
    // 2) and back, so the path ends where it began without a close. 64 pi is about 201 pixels.
    p.moveTo(18, 10);
    p.curveTo(18, 10 + k, 10 + k, 18, 10, 18);
    p.curveTo(10 - k, 18, 2, 10 + k, 2, 10);
    p.curveTo(2, 10 - k, 10 - k, 2, 10, 2);
    p.curveTo(10 + k, 2, 18, 10 - k, 18, 10);
    cc.fillPath(p, FillRule::EvenOdd, Solid());
    EXPECT_NEAR(Count(circle, Ink), 64 * std::numbers::pi, 8);
}

TEST(RasterCanvasPaths, FillRulesDecideAStarsCentre) {
    auto star = [](FillRule rule) {
        Raster r(40, 40);
        RasterCanvas c(r);
        Path p;
        for (int i = 0; i < 5; ++i) {
            // Each step turns by 144 degrees, so the lines join every second tip and cross. The
            // inner pentagon is wound twice: even-odd leaves it empty, winding fills it. Pixel
            // (20, 5) lies in the top spike, whose tip is at (20, 2), where it is wound once.
            double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
            double x = 20 + 18 * std::cos(a), y = 20 + 18 * std::sin(a);
            if (i == 0) p.moveTo(x, y);
            else p.lineTo(x, y);
        }
        p.close();
        c.fillPath(p, rule, Solid());
        return r;
    };
    EXPECT_EQ(star(FillRule::EvenOdd).at(20, 21), Clear);
    EXPECT_EQ(star(FillRule::Winding).at(20, 21), Ink);
    EXPECT_EQ(star(FillRule::EvenOdd).at(20, 5), Ink);  // a point of the star
}

TEST(RasterCanvasPaths, StrokesWidthsCapsAndJoins) {
    auto stroke = [](const Path& path, double width, LineCap cap, LineJoin join) {
        Raster r(40, 40);
        RasterCanvas c(r);
        Pen pen{Ink, width, DashStyle::Solid, cap, join};
        c.strokePath(path, pen);
        return r;
    };
    Path diagonal;
    diagonal.moveTo(0.5, 0.5);
    diagonal.lineTo(9.5, 9.5);
    // A zero width gives the thinnest line. From centre (0.5, 0.5) to centre (9.5, 9.5) it marks
    // the ten pixels (0, 0) to (9, 9).
    auto thin = stroke(diagonal, 0, LineCap::Round, LineJoin::Round);
    EXPECT_EQ(Count(thin, Ink), 10);
    EXPECT_EQ(thin.at(4, 4), Ink);

    Path line;
    line.moveTo(10, 20);
    line.lineTo(30, 20);
    // Half the width is 3. A square cap reaches to x 7, so pixel 8 (centre 8.5) is covered; a flat
    // cap stops at x 10. Across the line, rows 17 to 23 are covered: centre 22.5 is inside, 24.5
    // is not.
    EXPECT_EQ(stroke(line, 6, LineCap::Square, LineJoin::Round).at(8, 20), Ink);
    EXPECT_EQ(stroke(line, 6, LineCap::Flat, LineJoin::Round).at(8, 20), Clear);
    EXPECT_EQ(stroke(line, 6, LineCap::Flat, LineJoin::Round).at(20, 22), Ink);
    EXPECT_EQ(stroke(line, 6, LineCap::Flat, LineJoin::Round).at(20, 24), Clear);

    Path corner;
    corner.moveTo(10, 30);
    corner.lineTo(30, 30);
    corner.lineTo(30, 10);
    // Both pieces reach x 34 and y 34 at the outer corner. A miter fills out to (34, 34). A bevel
    // cuts along x + y = 64, and centre (33.5, 33.5) sums to 67, so it stays clear.
    EXPECT_EQ(stroke(corner, 8, LineCap::Flat, LineJoin::Miter).at(33, 33), Ink);
    EXPECT_EQ(stroke(corner, 8, LineCap::Flat, LineJoin::Bevel).at(33, 33), Clear);
}

// A stroke stops filling its pieces once every pixel is marked, and only then: a
// piece may reach past every side of the raster and still leave pixels to later ones.
TEST(RasterCanvasPaths, WidePiecesAcrossTheRasterLeaveTheRestToLaterOnes) {
    Path corner;
    corner.moveTo(0, 0);
    corner.lineTo(20, 20);
    corner.lineTo(0, 20);
    auto stroke = [&](double width) {
        Raster r(20, 20);
        RasterCanvas c(r);
        c.strokePath(corner, {Ink, width, DashStyle::Solid, LineCap::Round, LineJoin::Round});
        return r;
    };
    // Pixel (2, 19) is 12 units from the diagonal and (19, 0) is 13.4, both beyond its half width
    // of 5. So only the bottom line can mark (2, 19).
    Raster across = stroke(10);        // the diagonal's piece reaches past all four sides
    EXPECT_EQ(across.at(2, 19), Ink);  // the bottom line's
    EXPECT_EQ(across.at(19, 0), Clear);
    EXPECT_EQ(Count(stroke(1.0e12), Ink), 400);
}

TEST(RasterCanvasPaths, DashesRunOnAndHugeLinesStayCheap) {
    Raster r(100, 10);
    RasterCanvas c(r);
    Path line;
    // The line runs along row 5's centres, so a width of 1 covers that row alone. The dashes begin
    // far off, so only the share of pixels that are on is checked, not where the dashes fall.
    line.moveTo(-1.0e12, 5.5);
    line.lineTo(1.0e12, 5.5);
    c.strokePath(line, {Ink, 1, DashStyle::Dash, LineCap::Flat, LineJoin::Round});
    int on = 0;
    for (int x = 0; x < 100; ++x) on += r.at(x, 5) == Ink;
    EXPECT_GT(on, 60);  // 18 on, 6 off
    EXPECT_LT(on, 90);
}

TEST(RasterCanvasPaths, ClipsIntersectFollowTheTransformAndComeBackOnRestore) {
    Raster r(20, 20);
    RasterCanvas c(r);
    c.save();
    c.transform({1, 0, 0, 1, 5, 0});
    // The clip is taken in user space and moved by the transform. The clip rectangle spans device
    // columns 5 to 24, and its intersection with the path is 10 x 10 = 100 pixels.
    c.clipPath(Polygon({{0, 0}, {10, 0}, {10, 20}, {0, 20}}), FillRule::Winding);  // columns 5..14
    c.clipRect(0, 0, 20, 10);                                                      // and rows 0..9
    c.fillRect({-5, 0, 20, 20}, Ink);
    EXPECT_EQ(Count(r, Ink), 100);
    EXPECT_EQ(r.at(5, 0), Ink);
    EXPECT_EQ(r.at(15, 0), Clear);
    EXPECT_EQ(r.at(5, 10), Clear);
    c.restore();
    // After restore, neither the shift nor the clips apply, so this strip lands on rows 15 to 19
    // unshifted.
    c.fillPath(Polygon({{0, 15}, {20, 15}, {20, 20}, {0, 20}}), FillRule::Winding, Solid());
    EXPECT_EQ(r.at(0, 19), Ink);
}

TEST(RasterCanvasPaths, HatchesAndPatternsTileFromTheRastersCorner) {
    Raster r(16, 16);
    RasterCanvas c(r);
    c.transform({1, 0, 0, 1, 3, 3});
    Brush hatch;
    hatch.kind = Brush::Kind::Hatch;
    hatch.hatch = HatchStyle::Horizontal;
    hatch.color = Ink;
    c.fillPath(Polygon({{-3, -3}, {13, -3}, {13, 13}, {-3, 13}}), FillRule::Winding, hatch);
    // The 3-pixel shift does not move the lines: they stay on raster rows 7 and 15.
    EXPECT_EQ(r.at(4, 7), Ink);  // every eighth row, counted from the raster's top
    EXPECT_EQ(r.at(4, 15), Ink);
    EXPECT_EQ(r.at(4, 8), Clear);
    Raster p(16, 16);
    RasterCanvas pc(p);
    pc.transform({1, 0, 0, 1, 1, 0});
    Brush pattern;
    pattern.kind = Brush::Kind::Pattern;
    pattern.pattern = Raster(2, 1, Ink);
    pattern.pattern.at(1, 0) = Rgba{255, 0, 0, 255};
    // Shifted by 1, the pattern's first pixel still lands on device column 0; if the tiling
    // followed the user origin, it would land on column 1.
    pc.fillPath(Polygon({{-1, 0}, {15, 0}, {15, 4}, {-1, 4}}), FillRule::Winding, pattern);
    EXPECT_EQ(p.at(0, 0), Ink);
    EXPECT_EQ(p.at(1, 0), (Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace tovrin::platform::headless
