// Hard caps that keep a decoder's allocations within what a picture can sensibly need.
#pragma once

#include <cstdint>

#include "platform/Raster.h"

namespace tovrin::picture {

// 2^24 pixels (4096 x 4096): far beyond any skin, and 64 MB of RGBA at most.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 24;

// The largest picture file read at all.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

// Deflate expands at most about 1032 times: a compressed image of n bytes cannot hold
// more than n * 1032 * 8 pixels.
inline constexpr std::uint64_t kMaxInflation = 1032;

inline bool WithinPixelCap(std::uint64_t width, std::uint64_t height) {
    return platform::WithinPixelCount(width, height, kMaxPixels);
}

}  // namespace tovrin::picture
