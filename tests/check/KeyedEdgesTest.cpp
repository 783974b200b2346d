// Fringe detection on small rasters: smoothing against the see-through colour counts,
// hard edges and outlines in colours of their own do not.
#include "check/KeyedEdges.h"

#include <gtest/gtest.h>

namespace tovrin::check {
namespace {

using platform::Rgba;

constexpr Rgba kKey{255, 0, 255};

// 12 x 12: the see-through colour around a 6 x 6 square (3..8) of one colour, with a
// one-pixel ring (2..9) of another.
platform::Raster Square(Rgba inner, Rgba ring) {
    platform::Raster raster(12, 12, kKey);
    for (int y = 2; y <= 9; ++y)
        for (int x = 2; x <= 9; ++x) raster.at(x, y) = x >= 3 && x <= 8 && y >= 3 && y <= 8 ? inner : ring;
    return raster;
}

TEST(KeyedEdgesTest, CountsSmoothedAndNearlyKeyedEdgesOnly) {
    struct Case {
        const char* name;
        platform::Raster picture;
        int pixels;
    } cases[] = {
        {"hard edge", Square({20, 30, 40}, {20, 30, 40}), 0},
        {"half-way blend into navy", Square({18, 24, 42}, {136, 12, 148}), 28},
        {"a tenth of the key only", Square({0, 0, 0}, {25, 0, 25}), 0},
        {"almost the key, as a lossy copy leaves it", Square({0, 128, 0}, {250, 4, 251}), 28},
        {"a purple outline round white", Square({255, 255, 255}, {128, 0, 128}), 0},
        {"all see-through", platform::Raster(4, 4, kKey), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fringe fringe = FindFringe(c.picture, kKey);
        EXPECT_EQ(fringe.pixels, c.pixels);
        if (c.pixels) {
            EXPECT_EQ(fringe.first, (platform::Point{2, 2}));
        }
    }
}

}  // namespace
}  // namespace tovrin::check
