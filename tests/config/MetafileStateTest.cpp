// Metafile drawing state on the raster canvas: mapping modes, window and viewport,
// saved states, world transforms, clipping and paths.
#include <gtest/gtest.h>

#include <bit>

#include "config/metafile/MetafileConstants.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using namespace test;

// Bit-casts a float to its 32-bit pattern so that world-transform records can carry floats in
// their integer parameter slots; F(2) is 0x40000000.
std::int64_t F(float f) { return std::bit_cast<std::uint32_t>(f); }

// Solid red brush in slot 1 with the stock null pen selected, so shapes show their fill alone and
// RedBox measures just that fill.
EmfWriter RedFill() {
    EmfWriter w;
    w.add(emr::CreateBrushIndirect, {1, 0, RefRed, 0})
        .add(emr::SelectObject, {1})
        .add(emr::SelectObject, {stock::Flag | stock::NullPen});
    return w;
}

// The red area's bounding box as (left, top, right, bottom), inclusive.
std::array<int, 4> RedBox(const platform::Raster& r) {
    // Starts inverted; when no pixel is red the result stays {width, height, -1, -1}.
    std::array<int, 4> b{r.width, r.height, -1, -1};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y) == Red) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    return b;
}

// Fills without a pen stop two pixels short of right and bottom, so 0..49 gives 0..47. Isotropic
// with window 100 x 50 and viewport 96 x 96 uses the smaller scale, 0.96 rather than 1.92, so 100
// x 50 becomes 96 x 48, and the fill ends at 94 and 46.
TEST(MetafileState, MappingModesPlaceTheSameSquare) {
    struct Case {
        const char* mode;
        std::vector<std::pair<std::uint32_t, std::vector<std::int64_t>>> records;
        std::array<int, 4> box;
    } cases[] = {
        {"text", {{emr::Rectangle, {0, 0, 49, 49}}}, {0, 0, 47, 47}},
        {"text with origins",
         {{emr::SetWindowOrgEx, {10, 10}}, {emr::SetViewportOrgEx, {20, 0}}, {emr::Rectangle, {10, 10, 59, 59}}},
         {20, 0, 67, 47}},
        {"anisotropic",
         {{emr::SetMapMode, {8}},
          {emr::SetWindowExtEx, {1000, 500}},
          {emr::SetViewportExtEx, {96, 96}},
          {emr::Rectangle, {0, 0, 500, 250}}},
         {0, 0, 46, 46}},
        {"isotropic keeps the smaller scale",
         {{emr::SetMapMode, {7}},
          {emr::SetWindowExtEx, {100, 50}},
          {emr::SetViewportExtEx, {96, 96}},
          {emr::Rectangle, {0, 0, 100, 50}}},
         {0, 0, 94, 46}},
        // 0.1 mm units with y pointing up: 12.7 mm is 48 pixels at 96 dpi.
        {"lometric",
         {{emr::SetMapMode, {2}}, {emr::SetViewportOrgEx, {0, 96}}, {emr::Rectangle, {0, 0, 127, 127}}},
         {0, 48, 46, 94}},
        {"himetric", {{emr::SetMapMode, {3}}, {emr::Rectangle, {0, 0, 1270, -1270}}}, {0, 0, 46, 46}},
        {"twips", {{emr::SetMapMode, {6}}, {emr::Rectangle, {0, 0, 720, -720}}}, {0, 0, 46, 46}},
        {"window extent ignored in text mode",
         {{emr::SetWindowExtEx, {1000, 1000}}, {emr::Rectangle, {0, 0, 49, 49}}},
         {0, 0, 47, 47}},
    };
    // A fresh RedFill per case, so mapping state set by one case cannot carry into the next.
    for (const auto& c : cases) {
        auto w = RedFill();
        for (const auto& [type, values] : c.records) w.add(type, values);
        EXPECT_EQ(RedBox(DrawMetafile(w.bytes())), c.box) << c.mode;
    }
}

// The box maps 1000 units to 96 pixels, and the window maps its 2000 units from -1000 onto that, a
// scale of 0.048; the rectangle 0..1000 lands at 48..96, and its fill at 48..94.
TEST(MetafileState, WindowsMetafileWindowMapsOntoItsBox) {
    // A box of 1000 units at 1000 to the inch is 96 pixels; the metafile's own
    // window of 2000 units from (-1000, -1000) remaps into it.
    WmfWriter w(1000, 1000, 1000);
    w.add(meta::SetWindowOrg, {-1000, -1000}).add(meta::SetWindowExt, {2000, 2000});
    w.add(meta::CreateBrushIndirect, {0, RefRed, 0, 0}).add(meta::SelectObject, {0});
    // Style 5 is the null pen; it takes slot 1 because the brush took slot 0.
    w.add(meta::CreatePenIndirect, {5, 0, 0, 0, 0}).add(meta::SelectObject, {1});
    w.add(meta::Rectangle, {1000, 1000, 0, 0});
    EXPECT_EQ(RedBox(DrawMetafile(w.bytes())), (std::array<int, 4>{48, 48, 94, 94}));
}

// Both the clip and the white brush are set after SaveDC, so RestoreDC -1 must undo both for (30,
// 30), outside the temporary clip, to come out red.
TEST(MetafileState, SavedStatesComeBackWithTheirObjectsAndClip) {
    auto w = RedFill();
    w.add(emr::SaveDC, {});
    w.add(emr::IntersectClipRect, {0, 0, 10, 10});
    w.add(emr::SelectObject, {stock::Flag | stock::WhiteBrush});
    w.add(emr::RestoreDC, {-1});
    w.add(emr::Rectangle, {0, 0, 40, 40});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(30, 30), Red);
    // Restoring more states than were saved is ignored.
    auto extra = RedFill().add(emr::RestoreDC, {-3}).add(emr::Rectangle, {0, 0, 40, 40});
    EXPECT_EQ(DrawMetafile(extra.bytes()).at(30, 30), Red);
}

// x' = 2x + 10 and y' = 2y, so the 11-unit square lands at {10, 0, 30, 20}.
TEST(MetafileState, WorldTransformsScaleMoveAndCombine) {
    auto scaled =
        RedFill().add(emr::SetWorldTransform, {F(2), 0, 0, F(2), F(10), F(0)}).add(emr::Rectangle, {0, 0, 11, 11});
    EXPECT_EQ(RedBox(DrawMetafile(scaled.bytes())), (std::array<int, 4>{10, 0, 30, 20}));
    // Left-multiplying a translation moves before the scale applies.
    auto combined = RedFill()
                        .add(emr::SetWorldTransform, {F(2), 0, 0, F(2), 0, 0})
                        .add(emr::ModifyWorldTransform, {F(1), 0, 0, F(1), F(5), F(5), 2})
                        .add(emr::Rectangle, {0, 0, 11, 11});
    // Mode 2 left-multiplies: the translation by 5 is applied before the scale by 2, so the offset
    // becomes 10 in each direction.
    EXPECT_EQ(RedBox(DrawMetafile(combined.bytes())), (std::array<int, 4>{10, 10, 30, 30}));
    auto reset = RedFill()
                     .add(emr::SetWorldTransform, {F(2), 0, 0, F(2), 0, 0})
                     .add(emr::ModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1})
                     .add(emr::Rectangle, {0, 0, 11, 11});
    // Mode 1 resets to identity and ignores the matrix given with it.
    EXPECT_EQ(RedBox(DrawMetafile(reset.bytes())), (std::array<int, 4>{0, 0, 9, 9}));
    // A quarter turn: x goes down the picture.
    auto turned =
        RedFill().add(emr::SetWorldTransform, {0, F(1), F(-1), 0, F(50), 0}).add(emr::Rectangle, {0, 0, 40, 10});
    // The 40 x 10 rectangle turns a quarter, so the box must be narrow and tall.
    auto t = RedBox(DrawMetafile(turned.bytes()));
    EXPECT_LT(t[2] - t[0], 15);
    EXPECT_GT(t[3] - t[1], 35);
}

TEST(MetafileState, ClipRectanglesRegionsAndPaths) {
    // The rectangle reaches past the 96-pixel canvas, so without a clip every pixel is red.
    auto whole = [](EmfWriter w) { return DrawMetafile(w.add(emr::Rectangle, {0, 0, 97, 97}).bytes()); };
    auto intersect = whole(RedFill().add(emr::IntersectClipRect, {10, 10, 30, 20}));
    EXPECT_EQ(RedBox(intersect), (std::array<int, 4>{10, 10, 29, 19}));

    auto exclude = whole(RedFill().add(emr::ExcludeClipRect, {10, 10, 30, 20}));
    EXPECT_EQ(exclude.at(15, 15), Clear);
    EXPECT_EQ(exclude.at(30, 15), Red);
    EXPECT_EQ(exclude.at(5, 5), Red);

    // A region of two rectangles in reference-device pixels, replacing the clip.
    Bytes region;
    // A 32-byte region header (type 1, two rectangles, bounds 0,0,96,96) followed by rectangles
    // 0,0,10,10 and 50,50,60,60: 2 * 100 = 200 pixels.
    for (std::uint32_t v : {32u, 1u, 2u, 32u, 0u, 0u, 96u, 96u, 0u, 0u, 10u, 10u, 50u, 50u, 60u, 60u}) Put32(region, v);
    Bytes params;
    Put32(params, static_cast<std::uint32_t>(region.size()));
    Put32(params, 5);  // RGN_COPY
    params.insert(params.end(), region.begin(), region.end());
    // RGN_COPY replaces this earlier clip rather than intersecting with it, which is why (55, 55)
    // still comes out red.
    auto w = RedFill().add(emr::IntersectClipRect, {0, 0, 5, 5});
    w.raw(emr::ExtSelectClipRgn, params);
    auto regions = whole(w);
    EXPECT_EQ(regions.at(5, 5), Red);
    EXPECT_EQ(regions.at(55, 55), Red);
    EXPECT_EQ(regions.at(30, 30), Clear);
    EXPECT_EQ(CountColor(regions, Red), 200);

    // A triangle path as the clip.
    auto path = RedFill();
    // The path is closed and ended before SelectClipPath (mode 5, copy) turns it into the clip.
    path.add(emr::BeginPath, {}).add(emr::MoveToEx, {0, 0}).add(emr::LineTo, {90, 0}).add(emr::LineTo, {0, 90});
    path.add(emr::CloseFigure, {}).add(emr::EndPath, {}).add(emr::SelectClipPath, {5});
    auto clipped = whole(path);
    EXPECT_EQ(clipped.at(10, 10), Red);
    EXPECT_EQ(clipped.at(80, 80), Clear);
}

TEST(MetafileState, WindowsClipRectangleAndRegion) {
    WmfWriter w;
    w.add(meta::CreateBrushIndirect, {0, RefRed, 0, 0}).add(meta::SelectObject, {0});
    // Read in reverse order, this is left 10, top 20, right 60, bottom 40; right and bottom are
    // exclusive, giving 10..59 by 20..39.
    w.add(meta::IntersectClipRect, {40, 60, 20, 10});  // bottom, right, top, left
    w.add(meta::Rectangle, {96, 96, 0, 0});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(RedBox(r), (std::array<int, 4>{10, 20, 59, 39}));

    // A region object of one scan with two spans, then selected as the clip.
    WmfWriter g;
    g.add(meta::CreateBrushIndirect, {0, RefRed, 0, 0}).add(meta::SelectObject, {0});
    // As the assertions show, the scan covers rows 10 to 20 with spans at x 0..5 and 50..60; the
    // region takes slot 1 because the brush holds slot 0.
    g.add(meta::CreateRegion, {0, 6, 0, 0, 0, 1, 0, 0, 0, 96, 96, 4, 10, 20, 0, 5, 50, 60, 4});
    g.add(meta::SelectClipRegion, {1});
    g.add(meta::Rectangle, {96, 96, 0, 0});
    auto rg = DrawMetafile(g.bytes());
    EXPECT_EQ(rg.at(2, 15), Red);
    EXPECT_EQ(rg.at(55, 15), Red);
    EXPECT_EQ(rg.at(20, 15), Clear);
    EXPECT_EQ(rg.at(2, 25), Clear);
}

// A path only describes a figure: nothing is drawn until FillPath (brush only), StrokePath (pen
// only) or StrokeAndFillPath.
TEST(MetafileState, PathsDrawOnlyWhenFilledOrStroked) {
    auto triangle = [](std::uint32_t finish) {
        auto w = RedFill();
        w.add(emr::SelectObject, {stock::Flag | stock::BlackPen});
        w.add(emr::BeginPath, {}).add(emr::MoveToEx, {10, 10}).add(emr::LineTo, {80, 10}).add(emr::LineTo, {10, 80});
        w.add(emr::CloseFigure, {}).add(emr::EndPath, {});
        // The four zeros are the finishing record's bounds rectangle.
        if (finish) w.add(finish, {0, 0, 0, 0});
        return DrawMetafile(w.bytes());
    };
    auto none = triangle(0);
    // Without a finishing record the whole canvas stays clear.
    EXPECT_EQ(CountColor(none, Clear), 96 * 96);
    auto filled = triangle(emr::FillPath);
    EXPECT_EQ(filled.at(30, 30), Red);
    EXPECT_EQ(CountColor(filled, Black), 0);
    auto stroked = triangle(emr::StrokePath);
    EXPECT_EQ(stroked.at(30, 30), Clear);
    EXPECT_EQ(stroked.at(40, 10), Black);
    EXPECT_EQ(stroked.at(10, 40), Black);
    auto both = triangle(emr::StrokeAndFillPath);
    EXPECT_EQ(both.at(30, 30), Red);
    EXPECT_EQ(both.at(40, 10), Black);
}

}  // namespace
}  // namespace tovrin
