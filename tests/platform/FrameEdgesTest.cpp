// The drawn sizing frame: its areas (edges, corners reaching along the edges, nothing
// inside) and the bounds a drag of each gives.
#include "platform/FrameEdges.h"

#include <gtest/gtest.h>

#include <optional>

namespace tovrin::platform {
namespace {

// The edge a press at p grabs: the first area that holds it, as the areas are stacked.
std::optional<FrameEdge> FrameEdgeAt(Point p, Size outer, int frameWidth) {
    for (const FrameEdgeArea& a : FrameEdgeAreas(outer, frameWidth))
        if (a.area.contains(p)) return a.edge;
    return std::nullopt;
}

TEST(FrameEdges, EdgesCornersAndTheInside) {
    const Size outer{637, 488};
    struct Case {
        Point at;
        std::optional<FrameEdge> edge;
    } cases[] = {
        {{0, 0}, FrameEdge::NorthWest},     {{15, 0}, FrameEdge::NorthWest},  // the corner reaches 16 along the top
        {{16, 0}, FrameEdge::North},        {{0, 15}, FrameEdge::NorthWest},  {{0, 16}, FrameEdge::West},
        {{636, 0}, FrameEdge::NorthEast},   {{621, 3}, FrameEdge::NorthEast}, {{620, 3}, FrameEdge::North},
        {{636, 200}, FrameEdge::East},      {{3, 487}, FrameEdge::SouthWest}, {{300, 484}, FrameEdge::South},
        {{636, 487}, FrameEdge::SouthEast}, {{4, 4}, std::nullopt},           {{632, 483}, std::nullopt},
        {{300, 200}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameEdgeAt(c.at, outer, 4), c.edge) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(FrameEdgeAreas(outer, 0).empty());  // no frame at all
}

// The dragged sides follow the pointer within 629 x 454 .. 637 x 488; the sides
// opposite them stay, also when the limits stop the dragged ones.
TEST(FrameEdges, ADragResizesFromTheDraggedEdgeWithinTheLimits) {
    const Rect start{100, 50, 633, 470};  // right 733, bottom 520
    const Size least{629, 454}, most{637, 488};
    struct Case {
        FrameEdge edge;
        Point moved;
        Rect bounds;
    } cases[] = {
        {FrameEdge::West, {2, 0}, {102, 50, 631, 470}},
        {FrameEdge::West, {50, 0}, {104, 50, 629, 470}},  // the minimum: the right side stays at 733
        {FrameEdge::West, {-50, 0}, {96, 50, 637, 470}},  // the maximum
        {FrameEdge::North, {0, -7}, {100, 43, 633, 477}},
        {FrameEdge::North, {0, 90}, {100, 66, 633, 454}},  // the bottom stays at 520
        {FrameEdge::North, {0, -90}, {100, 32, 633, 488}},
        {FrameEdge::East, {3, 40}, {100, 50, 636, 470}},  // across the edge: ignored
        {FrameEdge::East, {-40, 0}, {100, 50, 629, 470}},
        {FrameEdge::South, {40, 10}, {100, 50, 633, 480}},
        {FrameEdge::South, {0, 90}, {100, 50, 633, 488}},
        {FrameEdge::NorthWest, {30, 30}, {104, 66, 629, 454}},
        {FrameEdge::NorthEast, {-1, -1}, {100, 49, 632, 471}},
        {FrameEdge::SouthWest, {-90, -90}, {96, 50, 637, 454}},
        {FrameEdge::SouthEast, {90, 90}, {100, 50, 637, 488}},
        {FrameEdge::SouthEast, {0, 0}, start},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResizedByFrame(start, c.edge, c.moved, least, most), c.bounds)
            << static_cast<int>(c.edge) << " by " << c.moved.x << "," << c.moved.y;
}

}  // namespace
}  // namespace tovrin::platform
