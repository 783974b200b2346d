// PNG images inside icons and bitmaps, decoded by the system's decoder (platform/PngCodec.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/Raster.h"

namespace tovrin::picture {

bool HasPngSignature(std::span<const std::uint8_t> bytes);

struct PngShape {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Width, height and colour depth from the header chunk, without decoding; nothing
// when the bytes do not start like a PNG.
std::optional<PngShape> ProbePng(std::span<const std::uint8_t> bytes);

// Decodes to straight-alpha RGBA with the system's decoder. Throws DecodeFailure for a
// PNG that the decoder rejects or one larger than the pixel cap or than its data can describe.
platform::Raster DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace tovrin::picture
