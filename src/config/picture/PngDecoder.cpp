// PNG images: the signature and the header, read without decoding; the system's decoder
// under the picture caps.
#include "config/picture/PngDecoder.h"

#include <algorithm>
#include <utility>

#include "config/picture/ByteReader.h"
#include "config/picture/PictureLimits.h"
#include "platform/PngCodec.h"

namespace tovrin::picture {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::optional<PngShape> ProbePng(std::span<const std::uint8_t> bytes) {
    // Signature, then the IHDR chunk: length, type, width, height, depth, colour type.
    if (!HasPngSignature(bytes) || bytes.size() < 8 + 8 + 13) return std::nullopt;
    if (!std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return std::nullopt;
    const std::uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    if (!WithinPixelCap(width, height)) return std::nullopt;
    const int depth = bytes[24];
    int channels = 0;
    switch (bytes[25]) {
        case 0: channels = 1; break;  // grey
        case 2: channels = 3; break;  // RGB
        case 3: channels = 1; break;  // palette
        case 4: channels = 2; break;  // grey + alpha
        case 6: channels = 4; break;  // RGBA
        default: return std::nullopt;
    }
    return PngShape{static_cast<int>(width), static_cast<int>(height), depth * channels};
}

platform::Raster DecodePng(std::span<const std::uint8_t> bytes) {
    Require(HasPngSignature(bytes), "no PNG signature");
    platform::PngDecoded decoded = platform::DecodePng(bytes, {kMaxPixels, kMaxInflation});
    Require(decoded.failure == nullptr, decoded.failure);
    return std::move(decoded.raster);
}

}  // namespace tovrin::picture
