// Test helpers: reads a metafile and draws it on a fresh transparent raster.
#pragma once

#include "config/metafile/ReadMetafile.h"
#include "platform/headless/RasterCanvas.h"
#include "support/MetafileWriter.h"

namespace tovrin::test {

inline platform::Raster DrawMetafile(const Bytes& bytes, int width = 96, int height = 96, int x = 0, int y = 0) {
    auto graphic = ReadMetafile(bytes);
    platform::Raster raster(width, height);
    platform::headless::RasterCanvas canvas(raster);
    graphic->draw(canvas, x, y, Transparency::SeeThrough);
    return raster;
}

constexpr platform::Rgba Clear{0, 0, 0, 0};
constexpr platform::Rgba Black{0, 0, 0, 255};
constexpr platform::Rgba White{255, 255, 255, 255};
constexpr platform::Rgba Red{255, 0, 0, 255};
constexpr platform::Rgba Green{0, 255, 0, 255};
constexpr platform::Rgba Blue{0, 0, 255, 255};

// Colour references (0x00BBGGRR) of the colours above.
constexpr std::int64_t RefRed = 0x0000FF, RefGreen = 0x00FF00, RefBlue = 0xFF0000, RefBlack = 0, RefWhite = 0xFFFFFF;

// Number of pixels of the colour in the raster.
inline int CountColor(const platform::Raster& r, platform::Rgba c) {
    int n = 0;
    for (const auto& p : r.pixels) n += p == c;
    return n;
}

}  // namespace tovrin::test
