// Metafile shapes on the raster canvas: where rectangles, ellipses, polygons,
// lines, arcs and Béziers put their pixels, with pens and brushes.
#include <gtest/gtest.h>

#include "config/metafile/MetafileConstants.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using namespace test;

// A red brush in slot 1, selected, and the null pen.
EmfWriter RedFillNoOutline() {
    EmfWriter w;
    w.add(emr::CreateBrushIndirect, {1, 0, RefRed, 0})
        .add(emr::SelectObject, {1})
        .add(emr::SelectObject, {stock::Flag | stock::NullPen});
    return w;
}

TEST(MetafileShapes, RectangleWithoutPenLeavesOutItsRightAndBottomEdges) {
    auto r = DrawMetafile(RedFillNoOutline().add(emr::Rectangle, {10, 10, 30, 20}).bytes());
    EXPECT_EQ(r.at(10, 10), Red);
    EXPECT_EQ(r.at(28, 18), Red);
    EXPECT_EQ(r.at(29, 15), Clear);
    EXPECT_EQ(r.at(15, 19), Clear);
    EXPECT_EQ(r.at(9, 10), Clear);
    EXPECT_EQ(CountColor(r, Red), 19 * 9);
}

TEST(MetafileShapes, RectangleOutlineLiesOnItsFirstAndLastPixels) {
    // Default drawing state: a one-pixel black pen and a white brush.
    auto r = DrawMetafile(EmfWriter().add(emr::Rectangle, {10, 10, 30, 20}).bytes());
    for (auto [x, y] : {std::pair{10, 10}, {29, 10}, {10, 19}, {29, 19}, {20, 10}, {10, 15}})
        EXPECT_EQ(r.at(x, y), Black) << x << "," << y;
    EXPECT_EQ(r.at(20, 15), White);
    EXPECT_EQ(r.at(30, 15), Clear);
    EXPECT_EQ(r.at(20, 20), Clear);
}

TEST(MetafileShapes, EllipsePolygonAndPolylineInEnhancedMetafiles) {
    auto w = RedFillNoOutline();
    w.add(emr::Ellipse, {0, 0, 40, 40});
    w.add(emr::Polygon16, {0, 0, 0, 0, 3, (50 | 10 << 16), (90 | 10 << 16), (70 | 50 << 16)});
    w.add(emr::SelectObject, {stock::Flag | stock::BlackPen});
    w.add(emr::Polyline, {0, 0, 0, 0, 3, 10, 80, 50, 80, 50, 90});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(20, 20), Red);
    EXPECT_EQ(r.at(2, 2), Clear);    // outside the ellipse's curve
    EXPECT_EQ(r.at(20, 1), Red);     // its top
    EXPECT_EQ(r.at(70, 20), Red);    // inside the triangle
    EXPECT_EQ(r.at(52, 40), Clear);  // beside it
    EXPECT_EQ(r.at(30, 80), Black);  // the polyline
    EXPECT_EQ(r.at(50, 85), Black);
    EXPECT_EQ(r.at(30, 81), Clear);
}

TEST(MetafileShapes, WindowsMetafileShapes) {
    WmfWriter w;
    w.add(meta::CreateBrushIndirect, {0, RefRed & 0xFFFF, RefRed >> 16, 0});  // slot 0
    w.add(meta::CreatePenIndirect, {5, 0, 0, 0, 0});                          // slot 1: null pen
    w.add(meta::SelectObject, {0}).add(meta::SelectObject, {1});
    w.add(meta::Rectangle, {20, 30, 10, 10});  // bottom, right, top, left
    w.add(meta::Ellipse, {90, 90, 50, 50});
    w.add(meta::Polygon, {3, 50, 10, 90, 10, 70, 40});
    w.add(meta::CreatePenIndirect, {0, 1, 0, RefBlue & 0xFFFF, RefBlue >> 16});  // slot 2
    w.add(meta::SelectObject, {2});
    w.add(meta::MoveTo, {80, 5}).add(meta::LineTo, {80, 40});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(10, 10), Red);
    EXPECT_EQ(r.at(28, 18), Red);
    EXPECT_EQ(r.at(29, 18), Clear);
    EXPECT_EQ(r.at(70, 70), Red);
    EXPECT_EQ(r.at(52, 52), Clear);
    EXPECT_EQ(r.at(70, 20), Red);
    EXPECT_EQ(r.at(20, 80), Blue);
    EXPECT_EQ(r.at(39, 80), Blue);
}

TEST(MetafileShapes, FillModeDecidesNestedFigures) {
    // Two squares drawn the same way round, one inside the other.
    auto draw = [](std::int64_t mode) {
        auto w = RedFillNoOutline();
        w.add(emr::SetPolyFillMode, {mode});
        w.add(emr::PolyPolygon16,
              {0, 0, 0, 0, 2, 8, 4, 4, (10 | 10 << 16), (80 | 10 << 16), (80 | 80 << 16), (10 | 80 << 16),
               (30 | 30 << 16), (60 | 30 << 16), (60 | 60 << 16), (30 | 60 << 16)});
        return DrawMetafile(w.bytes());
    };
    auto alternate = draw(1), winding = draw(2);
    EXPECT_EQ(alternate.at(20, 20), Red);
    EXPECT_EQ(alternate.at(45, 45), Clear);
    EXPECT_EQ(winding.at(45, 45), Red);
}

TEST(MetafileShapes, PieChordAndArcFollowTheArcDirection) {
    auto draw = [](std::uint32_t type, std::int64_t direction) {
        auto w = RedFillNoOutline();
        w.add(emr::SetArcDirection, {direction});
        // From the right-hand point round to the top.
        w.add(type, {0, 0, 96, 96, 96, 48, 48, 0});
        return DrawMetafile(w.bytes());
    };
    auto pie = draw(emr::Pie, 1);
    EXPECT_EQ(pie.at(70, 25), Red);
    EXPECT_EQ(pie.at(25, 25), Clear);
    EXPECT_EQ(pie.at(70, 70), Clear);
    auto clockwise = draw(emr::Pie, 2);
    EXPECT_EQ(clockwise.at(70, 25), Clear);
    EXPECT_EQ(clockwise.at(25, 25), Red);
    EXPECT_EQ(clockwise.at(70, 70), Red);
    auto chord = draw(emr::Chord, 1);
    EXPECT_EQ(chord.at(80, 25), Red);    // between the chord and the curve
    EXPECT_EQ(chord.at(55, 30), Clear);  // the pie's triangle under the chord
    auto arc = draw(emr::Arc, 1);        // an arc is never filled
    EXPECT_EQ(CountColor(arc, Red), 0);
}

TEST(MetafileShapes, WindowsPieUsesTheSameGeometry) {
    WmfWriter w;
    w.add(meta::CreateBrushIndirect, {0, RefRed, 0, 0}).add(meta::SelectObject, {0});
    w.add(meta::Pie, {0, 48, 48, 96, 96, 96, 0, 0});  // end (48,0), start (96,48), box
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(70, 25), Red);
    EXPECT_EQ(r.at(25, 70), Clear);
}

TEST(MetafileShapes, BezierPassesThroughItsComputedMiddle) {
    auto w = EmfWriter();
    w.add(emr::PolyBezier16, {0, 0, 0, 0, 4, (10 | 50 << 16), (10 | 10 << 16), (86 | 10 << 16), (86 | 50 << 16)});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(48, 20), Black);  // the curve's middle is (48, 20)
    EXPECT_EQ(r.at(48, 40), Clear);
    EXPECT_EQ(r.at(10, 50), Black);
    // The 32-bit form and a Bézier continuing from the current position.
    auto to = EmfWriter();
    to.add(emr::MoveToEx, {10, 50}).add(emr::PolyBezierTo, {0, 0, 0, 0, 3, 10, 10, 86, 10, 86, 50});
    EXPECT_EQ(DrawMetafile(to.bytes()).at(48, 20), Black);
}

TEST(MetafileShapes, RoundRectKeepsItsCornersOpen) {
    auto r = DrawMetafile(RedFillNoOutline().add(emr::RoundRect, {10, 10, 90, 90, 40, 40}).bytes());
    EXPECT_EQ(r.at(50, 50), Red);
    EXPECT_EQ(r.at(50, 10), Red);
    EXPECT_EQ(r.at(12, 12), Clear);
}

TEST(MetafileShapes, PenWidthStyleAndNullPen) {
    auto line = [](std::int64_t style, std::int64_t width) {
        EmfWriter w;
        w.add(emr::CreatePen, {1, style, width, 0, RefBlue}).add(emr::SelectObject, {1});
        w.add(emr::MoveToEx, {0, 50}).add(emr::LineTo, {95, 50});
        return DrawMetafile(w.bytes());
    };
    auto wide = line(0, 7);
    EXPECT_EQ(wide.at(40, 47), Blue);
    EXPECT_EQ(wide.at(40, 53), Blue);
    EXPECT_EQ(wide.at(40, 45), Clear);
    auto dashed = line(1, 1);  // 18 on, 6 off
    EXPECT_EQ(dashed.at(5, 50), Blue);
    EXPECT_EQ(dashed.at(20, 50), Clear);
    EXPECT_EQ(dashed.at(26, 50), Blue);
    auto dotted = line(2, 1);  // 3 on, 3 off
    EXPECT_EQ(dotted.at(1, 50), Blue);
    EXPECT_EQ(dotted.at(4, 50), Clear);
    auto wideDashed = line(1, 5);  // a plain wide pen draws dashes solid
    EXPECT_EQ(wideDashed.at(20, 50), Blue);
    EXPECT_EQ(CountColor(line(5, 1), Blue), 0);  // null pen
}

TEST(MetafileShapes, GeometricPenKeepsDashesAndFlatCaps) {
    EmfWriter w;
    // PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASH, width 4, solid blue brush.
    w.add(emr::ExtCreatePen, {1, 0, 0, 0, 0, 0x10000 | 0x200 | 1, 4, 0, RefBlue, 0, 0});
    w.add(emr::SelectObject, {1}).add(emr::MoveToEx, {10, 50}).add(emr::LineTo, {95, 50});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(12, 50), Blue);
    EXPECT_EQ(r.at(9, 50), Clear);               // flat cap: nothing before the start
    EXPECT_EQ(r.at(10 + 3 * 4 + 2, 50), Clear);  // in the first gap: dashes of three widths, gaps of one
}

TEST(MetafileShapes, HatchedBrushesDrawLinesOnTheBackgroundMode) {
    auto draw = [](std::int64_t bkMode) {
        EmfWriter w;
        w.add(emr::SetBkMode, {bkMode}).add(emr::SetBkColor, {RefGreen});
        w.add(emr::CreateBrushIndirect, {1, 2, RefBlue, 4});  // HS_CROSS
        w.add(emr::SelectObject, {1})
            .add(emr::SelectObject, {stock::Flag | stock::NullPen})
            .add(emr::Rectangle, {0, 0, 33, 33});
        return DrawMetafile(w.bytes());
    };
    auto transparent = draw(1), opaque = draw(2);
    EXPECT_GT(CountColor(transparent, Blue), 60);
    EXPECT_EQ(CountColor(transparent, Green), 0);
    EXPECT_EQ(CountColor(transparent, Blue) + CountColor(transparent, Clear), 96 * 96);
    EXPECT_EQ(CountColor(opaque, Blue) + CountColor(opaque, Green), 32 * 32);
}

TEST(MetafileShapes, PatternBrushTilesItsBitmap) {
    // A 2 x 2 checker of red and blue as a device-independent bitmap brush.
    Bytes bmi = DibInfoHeader(2, 2, 24);
    Bytes bits = {0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0};  // bottom row: red, blue; top: blue, red
    Bytes params;
    for (std::uint32_t v : {1u, 0u, 32u, static_cast<std::uint32_t>(bmi.size()),
                            32u + static_cast<std::uint32_t>(bmi.size()), static_cast<std::uint32_t>(bits.size())})
        Put32(params, v);
    params.insert(params.end(), bmi.begin(), bmi.end());
    params.insert(params.end(), bits.begin(), bits.end());
    EmfWriter w;
    w.raw(emr::CreateDibPatternBrushPt, params);
    w.add(emr::SelectObject, {1})
        .add(emr::SelectObject, {stock::Flag | stock::NullPen})
        .add(emr::Rectangle, {0, 0, 11, 11});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(0, 0), Blue);
    EXPECT_EQ(r.at(1, 0), Red);
    EXPECT_EQ(r.at(0, 1), Red);
    EXPECT_EQ(r.at(5, 5), r.at(1, 1));
    EXPECT_EQ(r.at(4, 5), r.at(0, 1));
}

TEST(MetafileShapes, MonochromeBrushTakesTheTextAndBackgroundColours) {
    // One bit per pixel, 2 x 1: a 0 bit then a 1 bit; its own colour table is ignored.
    Bytes bmi = DibInfoHeader(2, 1, 1, 2);
    for (std::uint8_t b : {9, 9, 9, 0, 7, 7, 7, 0}) bmi.push_back(b);
    Bytes bits = {0x40, 0, 0, 0};
    Bytes params;
    for (std::uint32_t v :
         {1u, 0u, 32u, static_cast<std::uint32_t>(bmi.size()), 32u + static_cast<std::uint32_t>(bmi.size()), 4u})
        Put32(params, v);
    params.insert(params.end(), bmi.begin(), bmi.end());
    params.insert(params.end(), bits.begin(), bits.end());
    EmfWriter w;
    w.raw(emr::CreateMonoBrush, params);
    w.add(emr::SetTextColor, {RefBlue}).add(emr::SetBkColor, {RefGreen});
    w.add(emr::SelectObject, {1})
        .add(emr::SelectObject, {stock::Flag | stock::NullPen})
        .add(emr::Rectangle, {0, 0, 5, 5});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(0, 0), Blue);
    EXPECT_EQ(r.at(1, 0), Green);
    EXPECT_EQ(r.at(2, 3), Blue);
}

TEST(MetafileShapes, DrawsAtItsPlaceScaledToItsOwnSize) {
    // A 2 x 2 cm frame on a 300-dpi reference device, drawn at (10, 5).
    EmfWriter w(2000, 2000);
    w.deviceWidth = 2362;
    w.deviceHeight = 2362;
    w.deviceWidthMm = 200;
    w.deviceHeightMm = 200;
    auto bytes = w.add(emr::CreateBrushIndirect, {1, 0, RefRed, 0})
                     .add(emr::SelectObject, {1})
                     .add(emr::SelectObject, {stock::Flag | stock::NullPen})
                     .add(emr::Rectangle, {0, 0, 237, 237})
                     .bytes();
    EXPECT_EQ(ReadMetafile(bytes)->size(), (platform::Size{76, 76}));
    auto r = DrawMetafile(bytes, 96, 96, 10, 5);
    EXPECT_EQ(r.at(10, 5), Red);
    EXPECT_EQ(r.at(84, 79), Red);
    EXPECT_EQ(r.at(9, 5), Clear);
    EXPECT_EQ(r.at(10, 4), Clear);
    EXPECT_EQ(r.at(86, 81), Clear);
}

}  // namespace
}  // namespace tovrin
