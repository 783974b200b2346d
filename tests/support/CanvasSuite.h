// One suite of drawing cases run against every canvas implementation, so the canvas
// the unit tests draw on and the one the program draws on cannot drift apart unseen.
//
// A canvas joins by defining a painter type
//   struct MyPainter {
//       static Raster paint(Size size, Rgba background, const std::function<void(Canvas&)>& draw);
//   };
// and instantiating INSTANTIATE_TYPED_TEST_SUITE_P(My, CanvasSuite, MyPainter).
//
// Tolerance: colours are compared within 2 per channel, and only at pixels whose
// centres lie at least one pixel away from any shape's edge, since an anti-aliasing
// canvas blends the edge pixels themselves. Rectangles, clips and pictures placed on
// whole pixels are compared exactly. Text is compared by where its ink lies (inside
// the box the same canvas measures), not by glyph shapes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/Canvas.h"

namespace tovrin::test {

using platform::Canvas;
using platform::Raster;
using platform::Rgba;

constexpr Rgba kSuiteWhite{255, 255, 255, 255};
constexpr Rgba kSuiteRed{255, 0, 0, 255};
constexpr Rgba kSuiteBlue{0, 0, 255, 255};
constexpr int kSuiteTolerance = 2;

inline testing::AssertionResult Near(Rgba actual, Rgba expected) {
    auto off = [](int a, int b) { return std::abs(a - b) > kSuiteTolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return testing::AssertionFailure()
               << "got " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a);
    return testing::AssertionSuccess();
}

inline platform::Path Square(double left, double top, double side, bool clockwise = true) {
    platform::Path p;
    p.moveTo(left, top);
    if (clockwise) {
        p.lineTo(left + side, top);
        p.lineTo(left + side, top + side);
        p.lineTo(left, top + side);
    } else {
        p.lineTo(left, top + side);
        p.lineTo(left + side, top + side);
        p.lineTo(left + side, top);
    }
    p.close();
    return p;
}

template <typename Painter>
class CanvasSuite : public testing::Test {
protected:
    static Raster Paint(int width, int height, const std::function<void(Canvas&)>& draw) {
        return Painter::paint({width, height}, kSuiteWhite, draw);
    }
};

TYPED_TEST_SUITE_P(CanvasSuite);

TYPED_TEST_P(CanvasSuite, RectanglesFollowTransformAndClipExactly) {
    Raster out = this->Paint(20, 20, [](Canvas& c) {
        c.save();
        c.transform({1, 0, 0, 1, 5, 3});
        c.clipRect(0, 0, 6, 100);
        c.fillRect({2, 2, 10, 4}, kSuiteRed);
        c.restore();
        c.fillRect({0, 15, 2, 2}, kSuiteBlue);  // after restore: no translation, no clip
    });
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool red = x >= 7 && x < 11 && y >= 5 && y < 9;
            bool blue = x < 2 && y >= 15 && y < 17;
            EXPECT_EQ(out.at(x, y), red ? kSuiteRed : blue ? kSuiteBlue : kSuiteWhite) << x << "," << y;
        }
}

TYPED_TEST_P(CanvasSuite, FillRulesDecideTheHoleOfNestedFigures) {
    auto draw = [](platform::FillRule rule, bool innerClockwise) {
        return [=](Canvas& c) {
            platform::Path p = Square(2, 2, 20);
            platform::Path inner = Square(8, 8, 8, innerClockwise);
            p.segments.insert(p.segments.end(), inner.segments.begin(), inner.segments.end());
            platform::Brush brush;
            brush.color = kSuiteRed;
            c.fillPath(p, rule, brush);
        };
    };
    using platform::FillRule;
    struct Case {
        FillRule rule;
        bool innerClockwise;
        bool holeFilled;
    } cases[] = {{FillRule::EvenOdd, true, false}, {FillRule::Winding, true, true}, {FillRule::Winding, false, false}};
    for (const auto& k : cases) {
        Raster out = this->Paint(24, 24, draw(k.rule, k.innerClockwise));
        EXPECT_TRUE(Near(out.at(4, 4), kSuiteRed));
        EXPECT_TRUE(Near(out.at(12, 12), k.holeFilled ? kSuiteRed : kSuiteWhite)) << int(k.rule);
        EXPECT_TRUE(Near(out.at(23, 23), kSuiteWhite));
    }
}

TYPED_TEST_P(CanvasSuite, LinesAndTheirCaps) {
    using platform::LineCap;
    // A 4-wide horizontal line from x 10 to 30 on y 10: rows 8 to 11 are inside.
    auto draw = [](LineCap cap) {
        return [=](Canvas& c) {
            platform::Path p;
            p.moveTo(10, 10);
            p.lineTo(30, 10);
            platform::Pen pen;
            pen.color = kSuiteRed;
            pen.width = 4;
            pen.cap = cap;
            c.strokePath(p, pen);
        };
    };
    struct Case {
        LineCap cap;
        bool pastTheEnds;  // pixel 8 and 30 (centres 1.5 and 0.5 beyond the ends) on the axis
    } cases[] = {{LineCap::Flat, false}, {LineCap::Square, true}, {LineCap::Round, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.cap));
        Raster out = this->Paint(40, 20, draw(k.cap));
        EXPECT_TRUE(Near(out.at(20, 9), kSuiteRed));
        EXPECT_TRUE(Near(out.at(20, 10), kSuiteRed));
        EXPECT_TRUE(Near(out.at(20, 6), kSuiteWhite));
        EXPECT_TRUE(Near(out.at(20, 13), kSuiteWhite));
        EXPECT_TRUE(Near(out.at(8, 9), k.pastTheEnds ? kSuiteRed : kSuiteWhite));
        EXPECT_TRUE(Near(out.at(30, 10), k.pastTheEnds ? kSuiteRed : kSuiteWhite));
        EXPECT_TRUE(Near(out.at(34, 10), kSuiteWhite));
    }
    // A square cap reaches the corners a round one leaves out.
    EXPECT_TRUE(Near(this->Paint(40, 20, draw(LineCap::Square)).at(8, 8), kSuiteRed));
    EXPECT_TRUE(Near(this->Paint(40, 20, draw(LineCap::Round)).at(8, 8), kSuiteWhite));
}

TYPED_TEST_P(CanvasSuite, PathClipsIntersectAndRestore) {
    Raster out = this->Paint(30, 30, [](Canvas& c) {
        platform::Path triangle;
        triangle.moveTo(0, 0);
        triangle.lineTo(30, 0);
        triangle.lineTo(0, 30);
        triangle.close();
        c.save();
        c.clipPath(triangle, platform::FillRule::Winding);
        c.clipRect(0, 0, 30, 10);
        c.fillRect({0, 0, 30, 30}, kSuiteRed);
        c.restore();
        c.fillRect({26, 26, 4, 4}, kSuiteBlue);
    });
    EXPECT_TRUE(Near(out.at(3, 3), kSuiteRed));
    EXPECT_TRUE(Near(out.at(3, 15), kSuiteWhite));  // inside the triangle, outside the rectangle
    EXPECT_TRUE(Near(out.at(28, 5), kSuiteWhite));  // inside the rectangle, outside the triangle
    EXPECT_TRUE(Near(out.at(27, 27), kSuiteBlue));  // the clip is gone after restore
}

TYPED_TEST_P(CanvasSuite, KeyedAndMaskedPicturesShowThroughExactly) {
    // A picture whose keyed or masked pixels are fully see-through, and one half-covering.
    Raster picture(3, 2, kSuiteRed);
    picture.at(1, 0) = {0, 0, 0, 0};
    picture.at(2, 1) = {0, 0, 255, 128};
    Raster out = this->Paint(12, 12, [&](Canvas& c) {
        c.drawRaster(picture, 4, 5);
        c.drawRasterScaled(picture, 0, 8, 6, 4);  // twice the size
    });
    EXPECT_EQ(out.at(4, 5), kSuiteRed);
    EXPECT_EQ(out.at(5, 5), kSuiteWhite);
    EXPECT_EQ(out.at(7, 5), kSuiteWhite);
    EXPECT_TRUE(Near(out.at(6, 6), {127, 127, 255, 255}));
    EXPECT_EQ(out.at(1, 9), kSuiteRed);
    EXPECT_EQ(out.at(2, 8), kSuiteWhite);
    EXPECT_EQ(out.at(3, 9), kSuiteWhite);
}

TYPED_TEST_P(CanvasSuite, OpaquePicturesKeepEveryPixelWhereTheyArePlacedAndClipped) {
    // Every pixel its own colour, none see-through: a skin background.
    Raster picture(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            picture.at(x, y) = {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 200, 255};
    Raster out = this->Paint(16, 16, [&](Canvas& c) {
        c.save();
        c.transform({1, 0, 0, 1, 2, 3});
        c.clipRect(0, 0, 5, 16);  // the picture's last column is cut off
        c.drawRaster(picture, 1, 2);
        c.restore();
        c.drawRaster(picture, 10, 10);
    });
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(out.at(3 + x, 5 + y), x < 4 ? picture.at(x, y) : kSuiteWhite);
            EXPECT_EQ(out.at(10 + x, 10 + y), picture.at(x, y));
        }
    EXPECT_EQ(out.at(2, 5), kSuiteWhite);
    EXPECT_EQ(out.at(3, 4), kSuiteWhite);
    EXPECT_EQ(out.at(3, 9), kSuiteWhite);
}

TYPED_TEST_P(CanvasSuite, OneUnitOutlinesOnPixelCentresCoverExactlyThosePixels) {
    // How a metafile's rectangle outline arrives: its edges on the centres of its first
    // and last pixels.
    Raster out = this->Paint(40, 30, [](Canvas& c) {
        platform::Path box;
        box.moveTo(10.5, 10.5);
        box.lineTo(29.5, 10.5);
        box.lineTo(29.5, 19.5);
        box.lineTo(10.5, 19.5);
        box.close();
        platform::Pen pen;
        pen.color = kSuiteRed;
        c.strokePath(box, pen);
    });
    for (int y = 13; y <= 16; ++y) {
        EXPECT_TRUE(Near(out.at(10, y), kSuiteRed)) << y;
        EXPECT_TRUE(Near(out.at(29, y), kSuiteRed)) << y;
        for (int x : {9, 11, 28, 30}) EXPECT_TRUE(Near(out.at(x, y), kSuiteWhite)) << x << "," << y;
    }
    for (int x = 15; x <= 24; ++x) {
        EXPECT_TRUE(Near(out.at(x, 10), kSuiteRed)) << x;
        EXPECT_TRUE(Near(out.at(x, 19), kSuiteRed)) << x;
        for (int y : {9, 11, 18, 20}) EXPECT_TRUE(Near(out.at(x, y), kSuiteWhite)) << x << "," << y;
    }
}

TYPED_TEST_P(CanvasSuite, HatchesTileFromTheDeviceOrigin) {
    // A cross hatch: one row and one column of each 8 x 8 tile in the hatch colour. Which
    // row and column is the canvas's own (GDI's differ from the drawn tile of the others);
    // that the tiles sit on the device grid, whatever the transform, is common to all.
    auto paint = [this](bool opaque, double shift) {
        return this->Paint(24, 24, [=](Canvas& c) {
            c.transform({1, 0, 0, 1, shift, shift});
            platform::Brush brush;
            brush.kind = platform::Brush::Kind::Hatch;
            brush.hatch = platform::HatchStyle::Cross;
            brush.color = kSuiteRed;
            brush.opaqueBackground = opaque;
            brush.background = kSuiteBlue;
            c.fillPath(Square(0, 0, 20), platform::FillRule::Winding, brush);
        });
    };
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        const Raster out = paint(opaque, 0), shifted = paint(opaque, 3);
        const Rgba gap = opaque ? kSuiteBlue : kSuiteWhite;
        int lineRow = -1, lineColumn = -1;
        for (int n = 1; n < 9; ++n) {
            if (Near(out.at(n + 1, n), kSuiteRed) && Near(out.at(n + 2, n), kSuiteRed)) lineRow = n;
            if (Near(out.at(n, n + 1), kSuiteRed) && Near(out.at(n, n + 2), kSuiteRed)) lineColumn = n;
        }
        ASSERT_GE(lineRow, 1);
        ASSERT_GE(lineColumn, 1);
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x < 19; ++x) {
                const bool line = (y - lineRow) % 8 == 0 || (x - lineColumn) % 8 == 0;
                EXPECT_TRUE(Near(out.at(x, y), line ? kSuiteRed : gap)) << x << "," << y;
                if (x >= 4 && y >= 4) {
                    EXPECT_EQ(shifted.at(x, y), out.at(x, y)) << x << "," << y;
                }
            }
    }
}

TYPED_TEST_P(CanvasSuite, TextInkStaysInsideItsMeasuredBox) {
    platform::FontSpec font;
    font.height = -20;
    font.weight = 700;
    double width = 0, ascent = 0, descent = 0, shortWidth = 0;
    Raster out = this->Paint(120, 40, [&](Canvas& c) {
        auto m = c.measureText("HHHH", font);
        width = m.width, ascent = m.ascent, descent = m.descent;
        shortWidth = c.measureText("HH", font).width;
        c.drawText(10, 30, "HHHH", font, kSuiteBlue);
    });
    EXPECT_GT(width, shortWidth);
    EXPECT_GT(ascent, 10);
    int inked = 0, fullyBlue = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            if (out.at(x, y) == kSuiteWhite) continue;
            ++inked;
            fullyBlue += Near(out.at(x, y), kSuiteBlue) ? 1 : 0;
            EXPECT_TRUE(x >= 9 && x <= 10 + width + 1 && y >= 30 - ascent - 1 && y <= 30 + descent + 1)
                << x << "," << y;
        }
    EXPECT_GT(inked, 40);
    EXPECT_GT(fullyBlue, 0);  // the strokes themselves have the text colour
}

// A metafile may ask for any size: a pen far wider than any screen, text placed far
// off. What they draw is each canvas's own (Cairo's fixed-point space cannot hold
// them); the canvas goes on drawing afterwards.
TYPED_TEST_P(CanvasSuite, AbsurdSizesLeaveTheCanvasWorking) {
    Raster out = this->Paint(30, 30, [](Canvas& c) {
        platform::Path across;
        across.moveTo(0, 15);
        across.lineTo(30, 15);
        platform::Pen wide;
        wide.color = kSuiteBlue;
        wide.width = 5e12;
        wide.cap = platform::LineCap::Flat;
        c.strokePath(across, wide);
        platform::FontSpec font;
        font.height = -20;
        c.drawText(1e13, -1e13, "far off", font, kSuiteRed);
        c.fillRect({10, 10, 10, 10}, kSuiteRed);
    });
    EXPECT_TRUE(Near(out.at(15, 15), kSuiteRed));
}

REGISTER_TYPED_TEST_SUITE_P(CanvasSuite, RectanglesFollowTransformAndClipExactly, FillRulesDecideTheHoleOfNestedFigures,
                            LinesAndTheirCaps, PathClipsIntersectAndRestore, KeyedAndMaskedPicturesShowThroughExactly,
                            OpaquePicturesKeepEveryPixelWhereTheyArePlacedAndClipped,
                            OneUnitOutlinesOnPixelCentresCoverExactlyThosePixels, HatchesTileFromTheDeviceOrigin,
                            TextInkStaysInsideItsMeasuredBox, AbsurdSizesLeaveTheCanvasWorking);

}  // namespace tovrin::test
