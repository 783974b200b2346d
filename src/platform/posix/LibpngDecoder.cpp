// PNG decoding through libpng's simplified reader, which keeps its error jumps inside libpng.
#include <png.h>

#include "config/picture/ByteReader.h"
#include "config/picture/PictureLimits.h"
#include "config/picture/PngDecoder.h"

namespace tovrin::picture {

namespace {

// Ends libpng's hold on the image when the decode leaves, however it leaves.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

platform::Raster DecodePng(std::span<const std::uint8_t> bytes) {
    Require(HasPngSignature(bytes), "no PNG signature");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    Require(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0, "PNG header not readable");
    Require(WithinPixelCap(image.width, image.height), "more pixels than the cap");
    Require(std::uint64_t{image.width} * image.height <= bytes.size() * kMaxInflation * 8,
            "PNG too small for its picture size");

    image.format = PNG_FORMAT_BGRA;  // the byte order of Rgba
    platform::Raster raster(static_cast<int>(image.width), static_cast<int>(image.height), platform::Unwritten{});
    static_assert(sizeof(platform::Rgba) == 4);
    Require(png_image_finish_read(&image, nullptr, raster.pixels.data(), 0, nullptr) != 0, "PNG data not readable");
    return raster;
}

}  // namespace tovrin::picture
