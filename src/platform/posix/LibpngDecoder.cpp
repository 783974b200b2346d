// PNG decoding through libpng's simplified reader, which keeps its error jumps inside libpng.
#include <png.h>

#include "platform/PngCodec.h"

namespace tovrin::platform {

namespace {

// Ends libpng's hold on the image when the decode leaves, however it leaves.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

PngDecoded Failed(const char* reason) { return {Raster{}, reason}; }

}  // namespace

PngDecoded DecodePng(std::span<const std::uint8_t> bytes, const PngCaps& caps) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return Failed("PNG header not readable");
    if (const char* refusal = PngSizeRefusal(image.width, image.height, bytes.size(), caps)) return Failed(refusal);

    image.format = PNG_FORMAT_BGRA;  // the byte order of Rgba
    PngDecoded decoded{Raster(static_cast<int>(image.width), static_cast<int>(image.height), Unwritten{})};
    static_assert(sizeof(Rgba) == 4);
    if (png_image_finish_read(&image, nullptr, decoded.raster.pixels.data(), 0, nullptr) == 0)
        return Failed("PNG data not readable");
    return decoded;
}

}  // namespace tovrin::platform
