// The Cairo canvas, painted off screen and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gtk/OffscreenCanvas.h"

using namespace tovrin::platform;
using tovrin::platform::gtk::paintOffscreen;

namespace {

// Every colour here is opaque, with alpha 255, because the tests compare whole pixels with ==,
// alpha included.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// Allows each of the four channels to differ by at most tolerance (1 by default), which absorbs
// rounding when a half-covering pixel is blended; for example, 126 to 128 all pass for an expected
// 127.
bool near(Rgba a, Rgba b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// The bounding box of the pixels that differ from background.
Rect inkBox(const Raster& r, Rgba background) {
    // Starts with an inverted box: left and top at the far edges, right and bottom at -1. The
    // first differing pixel then sets all four values, and a raster with no ink leaves rr at -1.
    int l = r.width, t = r.height, rr = -1, b = -1;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (!(r.at(x, y) == background)) {
                l = std::min(l, x);
                t = std::min(t, y);
                rr = std::max(rr, x);
                b = std::max(b, y);
            }
    // Right and bottom were kept inclusive, hence the +1: ink at x 4 to 6 gives a width of 3.
    return rr < 0 ? Rect{} : Rect{l, t, rr - l + 1, b - t + 1};
}

}  // namespace

TEST(CairoCanvas, DrawsARasterPixelExactWithItsStraightAlpha) {
    Raster picture(3, 2, kRed);
    picture.at(1, 0) = {0, 0, 0, 0};      // see-through
    picture.at(2, 1) = {0, 0, 255, 128};  // half covering
    Raster out = paintOffscreen({8, 8}, kWhite, [&](Canvas& c) { c.drawRaster(picture, 4, 5); });
    // The box covers the whole 3x2 picture at (4,5), because the half-covering corner at (6,6)
    // also differs from white.
    EXPECT_EQ(inkBox(out, kWhite), (Rect{4, 5, 3, 2}));
    EXPECT_EQ(out.at(4, 5), kRed);
    EXPECT_EQ(out.at(5, 5), kWhite);
    // Blue at alpha 128 over white gives red and green of 255 times 127/255, which is 127.
    // Blending the straight alpha once lands there; any other result means the alpha was applied
    // differently.
    EXPECT_TRUE(near(out.at(6, 6), {127, 127, 255, 255})) << int(out.at(6, 6).r);
}

TEST(CairoCanvas, OnAScaledScreenPicturesGrowByWholePixelsFromTheNearestDevicePixel) {
    Raster picture(2, 1, kRed);
    picture.at(1, 0) = {0, 0, 0, 0};  // see-through: nothing of it may show
    struct Case {
        double scale;
        Rect red;  // in device pixels
    };
    // Only the first picture pixel is red, and it is placed at logical (3,2). At scale 2 that is
    // device (6,4), grown 2x2; at scale 3 it is (9,6), grown 3x3.
    for (const Case& c : {Case{2, {6, 4, 2, 2}}, Case{3, {9, 6, 3, 3}},
                          Case{1.5, {5, 3, 2, 2}},      // 4.5 rounds to 5; the factor rounds to 2
                          Case{1.25, {4, 3, 1, 1}}}) {  // 3.75 and 2.5 round up; the factor to 1
        SCOPED_TRACE(c.scale);
        Raster out = paintOffscreen(
            {8, 8}, kWhite, [&](Canvas& canvas) { canvas.drawRaster(picture, 3, 2); }, c.scale);
        EXPECT_EQ(inkBox(out, kWhite), c.red);
        // Every pixel inside the box must be exactly red, so the growth by whole pixels leaves no
        // blended edge.
        for (int y = c.red.top; y < c.red.bottom(); ++y)
            for (int x = c.red.left; x < c.red.right(); ++x) EXPECT_EQ(out.at(x, y), kRed) << x << "," << y;
    }
}

TEST(CairoCanvas, ScaledRasterStretchesWithHardEdgesAndFlipsOnNegativeHeight) {
    Raster picture(1, 2, kRed);
    picture.at(0, 1) = kBlack;
    Raster out = paintOffscreen({10, 10}, kWhite, [&](Canvas& c) {
        c.drawRasterScaled(picture, 0, 0, 4, 4);
        c.drawRasterScaled(picture, 6, 4, 2, -4);  // bottom row drawn at the top
    });
    // Rows 1 and 2 lie on either side of the midline of the 4-pixel stretch. They must be pure red
    // and pure black, with no blended row between them.
    EXPECT_EQ(out.at(3, 1), kRed);
    EXPECT_EQ(out.at(3, 2), kBlack);
    EXPECT_EQ(out.at(4, 0), kWhite);
    // With height -4 from y 4, the picture covers rows 0 to 3 upside down: black at row 0 and red
    // at row 3.
    EXPECT_EQ(out.at(6, 0), kBlack);
    EXPECT_EQ(out.at(7, 3), kRed);
}

TEST(CairoCanvas, RectanglesFollowTransformAndClipOnWholePixels) {
    Raster out = paintOffscreen({20, 20}, kWhite, [&](Canvas& c) {
        c.save();
        c.transform({1, 0, 0, 1, 5, 3});
        c.clipRect(0, 0, 6, 100);
        c.fillRect({2, 2, 10, 4}, kRed);
        c.restore();
        c.fillRect({0, 15, 2, 2}, kBlack);  // after restore: no translation, no clip
    });
    // Only the red pixels count toward the box. Translated by (5,3), the fill spans x 7 to 17 and
    // y 5 to 9, and the translated clip stops it at x 11, which leaves 4x4 at (7,5).
    Raster reds = out;
    for (auto& p : reds.pixels)
        if (!(p == kRed)) p = kWhite;
    EXPECT_EQ(inkBox(reds, kWhite), (Rect{7, 5, 4, 4}));
    EXPECT_EQ(out.at(0, 15), kBlack);
}

TEST(CairoCanvas, HatchIsTiledFromTheDeviceOriginWhateverTheTransform) {
    Brush hatch;
    hatch.kind = Brush::Kind::Hatch;
    hatch.hatch = HatchStyle::Horizontal;
    hatch.color = kBlack;
    Path square;
    square.moveTo(0, 0);
    square.lineTo(16, 0);
    square.lineTo(16, 16);
    square.lineTo(0, 16);
    square.close();
    auto paint = [&](double shift) {
        return paintOffscreen({24, 24}, kWhite, [&](Canvas& c) {
            c.transform({1, 0, 0, 1, shift, shift});
            c.fillPath(square, FillRule::Winding, hatch);
        });
    };
    Raster plain = paint(0), shifted = paint(3);
    // At x 5, rows 3 to 15 lie inside the square in both paintings, so any difference there would
    // come from the pattern moving with the 3-pixel shift.
    for (int y = 3; y < 16; ++y) EXPECT_EQ(plain.at(5, y), shifted.at(5, y)) << "row " << y;
    EXPECT_EQ(plain.at(5, 7), kBlack);
    EXPECT_EQ(plain.at(5, 6), kWhite);
}

TEST(CairoCanvas, ZeroWidthPenIsOneDevicePixelUnderAnyScale) {
    Path line;
    line.moveTo(0, 2.5);
    line.lineTo(4, 2.5);
    Pen pen;
    pen.color = kBlack;
    pen.width = 0;
    pen.cap = LineCap::Flat;
    Raster out = paintOffscreen({24, 24}, kWhite, [&](Canvas& c) {
        c.transform({4, 0, 0, 4, 0, 0});
        c.strokePath(line, pen);
    });
    // Scaled by 4, the line runs from device x 0 to 16 at y 10. Flat caps add nothing past the
    // ends, so the ink is 16 wide and 1 tall.
    EXPECT_EQ(inkBox(out, kWhite).height, 1);
    EXPECT_EQ(inkBox(out, kWhite).width, 16);
}

TEST(CairoCanvas, FontHeightFollowsTheWindowsConvention) {
    FontSpec character;
    character.face = "Liberation Sans";
    character.height = -20;  // the em: the cell is taller
    FontSpec cell = character;
    cell.height = 20;  // the cell itself
    TextMetrics byCharacter, byCell;
    paintOffscreen({1, 1}, kWhite, [&](Canvas& c) {
        byCharacter = c.measureText("Hg", character);
        byCell = c.measureText("Hg", cell);
    });
    // At -20 the em is 20, so the cell is taller than that. At 20 the cell itself is within 1 of
    // 20, and the em-sized font also draws wider.
    EXPECT_GT(byCharacter.ascent + byCharacter.descent, 21);
    EXPECT_NEAR(byCell.ascent + byCell.descent, 20, 1);
    EXPECT_GT(byCharacter.width, byCell.width);
}

TEST(CairoCanvas, TextStandsOnItsBaselineAndTurnsWithEscapement) {
    FontSpec font;
    font.face = "Liberation Sans";
    font.height = -16;
    // The y given to drawText is the baseline, not the top of the text.
    Raster level = paintOffscreen({120, 120}, kWhite, [&](Canvas& c) { c.drawText(10, 60, "HHHH", font, kBlack); });
    Rect ink = inkBox(level, kWhite);
    EXPECT_NEAR(ink.bottom(), 60, 1);  // capitals end on the baseline
    EXPECT_GE(ink.left, 10);
    EXPECT_GT(ink.width, ink.height);

    font.escapementDeg = 90;
    Raster turned = paintOffscreen({120, 120}, kWhite, [&](Canvas& c) { c.drawText(60, 100, "HHHH", font, kBlack); });
    Rect up = inkBox(turned, kWhite);
    EXPECT_GT(up.height, up.width);
    EXPECT_LE(up.bottom(), 101);     // runs upward from the start point
    EXPECT_NEAR(up.right(), 60, 1);  // the baseline is on its right
}

TEST(CairoCanvas, FacesMissingHereFallBackToArialWidthsNotAWiderDefault) {
    FontSpec arial;
    arial.face = "Arial";
    arial.height = -11;
    arial.weight = 700;
    FontSpec missing = arial;
    TextMetrics byArial, byMissing;
    for (const char* face : {"MS Sans Serif", "Tahoma"}) {
        missing.face = face;
        paintOffscreen({1, 1}, kWhite, [&](Canvas& c) {
            byArial = c.measureText("Welcome to the demo disc", arial);
            byMissing = c.measureText("Welcome to the demo disc", missing);
        });
        EXPECT_EQ(byMissing.width, byArial.width) << face;
    }
}
