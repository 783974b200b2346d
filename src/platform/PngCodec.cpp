// The size checks every PNG decoder makes before it decodes.
#include "platform/PngCodec.h"

namespace tovrin::platform {

const char* PngSizeRefusal(std::uint64_t width, std::uint64_t height, std::size_t byteCount, const PngCaps& caps) {
    if (!WithinPixelCount(width, height, caps.maxPixels)) return "more pixels than the cap";
    // A compressed byte holds at most maxInflation bytes, each at most 8 one-bit pixels.
    if (width * height > byteCount * caps.maxInflation * 8) return "PNG too small for its picture size";
    return nullptr;
}

}  // namespace tovrin::platform
