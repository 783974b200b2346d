// The whole factor a screen's resolution enlarges a window by, the resolution text is
// laid out against, and the translation between the design's units and device pixels.
#include "platform/DeviceScale.h"

#include <gtest/gtest.h>

#include <climits>

namespace tovrin::platform {
namespace {

TEST(DeviceScaleTest, TheFactorIsTheWholeNumberNearestTheRatioToTheDesignsResolution) {
    struct Case {
        int ppi, factor, layout;
    };
    for (const Case c : {Case{96, 1, 96},
                         {120, 1, 120},
                         {143, 1, 143},
                         {144, 2, 72},
                         {168, 2, 84},
                         {192, 2, 96},
                         {288, 3, 96},
                         {72, 1, 72},
                         {0, 1, 96},
                         {-5, 1, 96},
                         {100000, kMaxDeviceFactor, 12500}}) {
        EXPECT_EQ(DeviceFactorFor(c.ppi), c.factor) << c.ppi;
        EXPECT_EQ(LayoutPixelsPerInch(c.ppi), c.layout) << c.ppi;
    }
}

TEST(DeviceScaleTest, DevicePixelsBelongToTheUnitHoldingThemAlsoLeftOfTheOrigin) {
    const DeviceScale two{2};
    EXPECT_EQ(two.toDesign(Point{5, -1}), (Point{2, -1}));
    EXPECT_EQ(two.toDesign(Point{-4, -3}), (Point{-2, -2}));
    EXPECT_EQ(two.toDesign(Size{1259, 961}), (Size{629, 480}));  // a part of a unit is not counted
    EXPECT_EQ(two.toDevice(Rect{90, 90, 177, 335}), (Rect{180, 180, 354, 670}));
    // A repainted piece of device pixels is covered by whole units.
    EXPECT_EQ(two.covering(Rect{3, 5, 4, 1}), (Rect{1, 2, 3, 1}));
    EXPECT_EQ(two.covering(Rect{-3, 0, 2, 2}), (Rect{-2, 0, 2, 1}));
    // No limit stays no limit.
    EXPECT_EQ(two.toDevice(Size{INT_MAX, INT_MIN}), (Size{INT_MAX, INT_MIN}));
}

}  // namespace
}  // namespace tovrin::platform
