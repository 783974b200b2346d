// Hit areas of the drawn sizing frame: edges, corners reaching along the edges, and
// nothing inside.
#include "platform/FrameEdges.h"

#include <gtest/gtest.h>

namespace tovrin::platform {
namespace {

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
    EXPECT_EQ(FrameEdgeAt({0, 0}, outer, 0), std::nullopt);  // no frame at all
}

}  // namespace
}  // namespace tovrin::platform
