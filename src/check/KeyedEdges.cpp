// Fringe detection. A pixel next to a see-through one (across a side or a corner)
// counts when it is near the see-through colour, or when it lies on the line between
// that colour and the pixel one step further in, at least a quarter of the way from
// the inner colour: what smoothing against the see-through colour leaves.
#include "check/KeyedEdges.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tovrin::check {
namespace {

struct Vec {
    double r, g, b;
};

Vec Minus(platform::Rgba a, platform::Rgba b) { return {double(a.r) - b.r, double(a.g) - b.g, double(a.b) - b.b}; }
double Dot(Vec a, Vec b) { return a.r * b.r + a.g * b.g + a.b * b.b; }

// Every channel within this of the see-through colour: the same colour to the eye.
constexpr int kNear = 48;
// The least share of the see-through colour that shows in a blend.
constexpr double kLeastShare = 0.25;
// How far a blend may stray from the straight line, in channel steps: rounding.
constexpr double kStray = 12;

// From a see-through pixel to its neighbour, across a side or a corner.
constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

bool Near(platform::Rgba p, platform::Rgba key) {
    return std::abs(p.r - key.r) <= kNear && std::abs(p.g - key.g) <= kNear && std::abs(p.b - key.b) <= kNear;
}

// p = key + t (inner - key) with t at most 1 - kLeastShare, within rounding.
bool Blend(platform::Rgba p, platform::Rgba inner, platform::Rgba key) {
    const Vec span = Minus(inner, key), offset = Minus(p, key);
    const double length2 = Dot(span, span);
    if (length2 < kNear * kNear) return false;  // the inner colour is near the key itself
    const double t = Dot(offset, span) / length2;
    if (t <= 0 || t > 1 - kLeastShare) return false;
    const Vec off{offset.r - t * span.r, offset.g - t * span.g, offset.b - t * span.b};
    return Dot(off, off) <= kStray * kStray * 3;
}

}  // namespace

Fringe FindFringe(const platform::Raster& picture, platform::Rgba seeThrough) {
    Fringe fringe;
    const platform::Rgba key{seeThrough.r, seeThrough.g, seeThrough.b, 255};
    const auto isKey = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height && picture.at(x, y) == key;
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const platform::Rgba p = picture.at(x, y);
            if (p == key) continue;
            bool counts = false;
            for (const auto& [dx, dy] : kSteps) {
                if (!isKey(x - dx, y - dy)) continue;  // the see-through pixel lies behind
                const int ix = x + dx, iy = y + dy;    // one step further in
                const bool innerInside = ix >= 0 && iy >= 0 && ix < picture.width && iy < picture.height;
                counts = Near(p, key) || (innerInside && !isKey(ix, iy) && Blend(p, picture.at(ix, iy), key));
                if (counts) break;
            }
            if (!counts) continue;
            if (fringe.pixels++ == 0) fringe.first = {x, y};
        }
    }
    return fringe;
}

}  // namespace tovrin::check
