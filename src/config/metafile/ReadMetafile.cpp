// Accepts an enhanced or placeable Windows metafile by its content and measures it.
#include "config/metafile/ReadMetafile.h"

#include <cstdlib>
#include <limits>

#include "config/Errors.h"
#include "config/metafile/MetafileBytes.h"
#include "config/metafile/MetafileConstants.h"
#include "config/metafile/MetafileGraphic.h"

namespace tovrin {

namespace {

using metafile::MetafileKind;
using metafile::MetafileRecords;
using metafile::RecordBytes;

// Byte offsets of the fields read from the enhanced header record (after its type).
namespace enhanced_header {
constexpr std::size_t Size = 4, Bounds = 8, Frame = 24, Signature = 40, FileBytes = 48, Handles = 56;
constexpr std::size_t DeviceWidth = 72, DeviceHeight = 76, DeviceWidthMm = 80, DeviceHeightMm = 84;
constexpr std::size_t Minimum = 88;  // up to and including the millimetre size
}  // namespace enhanced_header

// Byte offsets of the placeable header's fields (after its key), and its size.
namespace placeable_header {
constexpr std::size_t Box = 6, Inch = 14, Checksum = 20;
constexpr std::size_t ChecksummedWords = 10;
constexpr std::size_t Size = 22;
}  // namespace placeable_header
constexpr int ScreenDpi = 96;
constexpr int HundredthsOfMmPerInch = 2540;

[[noreturn]] void NotValid(const char* reason) { throw EInvalidGraphic("Metafile is not valid", reason); }

// number * numerator / denominator rounded to the nearest, halves away from zero,
// computed wide so it cannot overflow; the result is kept as a non-negative size.
int ScaledLength(std::int64_t number, std::int64_t numerator, std::int64_t denominator) {
    std::int64_t product = std::llabs(number) * numerator;
    std::int64_t result = (product + denominator / 2) / denominator;
    return static_cast<int>(std::min<std::int64_t>(result, std::numeric_limits<int>::max()));
}

bool LooksEnhanced(const RecordBytes& bytes) {
    return bytes.size() > 100 && bytes.u32(0) == metafile::emr::Header &&
           bytes.u32(enhanced_header::Signature) == metafile::emr::Signature;
}

std::shared_ptr<const metafile::MetafileGraphic> ReadEnhanced(const RecordBytes& bytes) {
    MetafileRecords m;
    m.kind = MetafileKind::Enhanced;
    auto& h = m.enhanced;
    std::uint32_t headerSize = bytes.u32(enhanced_header::Size);
    h.bytes = bytes.u32(enhanced_header::FileBytes);
    if (headerSize < enhanced_header::Minimum) NotValid("enhanced header too short");
    if (h.bytes < headerSize) NotValid("file size smaller than its header");
    if (h.bytes > bytes.size()) throw EReadError("Stream read error");
    auto box = [&](std::size_t at) {
        return metafile::BoxL{bytes.i32(at), bytes.i32(at + 4), bytes.i32(at + 8), bytes.i32(at + 12)};
    };
    h.bounds = box(enhanced_header::Bounds);
    h.frame = box(enhanced_header::Frame);
    h.handles = bytes.u16(enhanced_header::Handles);
    h.deviceWidth = bytes.i32(enhanced_header::DeviceWidth);
    h.deviceHeight = bytes.i32(enhanced_header::DeviceHeight);
    h.deviceWidthMm = bytes.i32(enhanced_header::DeviceWidthMm);
    h.deviceHeightMm = bytes.i32(enhanced_header::DeviceHeightMm);
    m.data.assign(bytes.all().begin(), bytes.all().begin() + h.bytes);
    metafile::SplitEnhancedRecords(m);

    // The frame is in 0.01 mm; its size converts to 96-dpi pixels as (right - left)
    // * 96 / 2540, rounded to the nearest pixel. Right and bottom count as the far
    // edges (no pixel added), which is how writers store a picture of a given size:
    // a 10 cm wide drawing has a frame 10000 wide and becomes 378 pixels.
    platform::Size size{
        ScaledLength(static_cast<std::int64_t>(h.frame.right) - h.frame.left, ScreenDpi, HundredthsOfMmPerInch),
        ScaledLength(static_cast<std::int64_t>(h.frame.bottom) - h.frame.top, ScreenDpi, HundredthsOfMmPerInch)};
    return std::make_shared<metafile::MetafileGraphic>(std::move(m), size);
}

std::uint16_t PlaceableChecksum(const RecordBytes& bytes) {
    std::uint16_t sum = 0;
    for (std::size_t word = 0; word < placeable_header::ChecksummedWords; ++word) sum ^= bytes.u16(word * 2);
    return sum;
}

std::shared_ptr<const metafile::MetafileGraphic> ReadPlaceable(const RecordBytes& bytes) {
    if (!bytes.has(0, placeable_header::Size) || bytes.u32(0) != metafile::meta::PlaceableKey)
        NotValid("neither enhanced nor placeable");
    if (bytes.u16(placeable_header::Checksum) != PlaceableChecksum(bytes)) NotValid("placeable header checksum wrong");
    MetafileRecords m;
    m.kind = MetafileKind::Placeable;
    auto& h = m.placeable;
    const std::size_t at = placeable_header::Box;
    h.box = {bytes.i16(at), bytes.i16(at + 2), bytes.i16(at + 4), bytes.i16(at + 6)};
    h.inch = bytes.u16(placeable_header::Inch);
    // Record offsets are kept in 32 bits; no real metafile comes near this size.
    if (h.inch == 0) NotValid("zero units per inch");
    if (bytes.size() - placeable_header::Size > std::numeric_limits<std::uint32_t>::max() / 2)
        NotValid("file too large");
    auto rest = bytes.tail(placeable_header::Size);
    m.data.assign(rest.begin(), rest.end());
    if (!metafile::SplitWindowsRecords(m)) NotValid("Windows metafile header not valid");

    // The bounding box is in metafile units, `inch` of them to the inch.
    platform::Size size{ScaledLength(static_cast<std::int64_t>(h.box.right) - h.box.left, ScreenDpi, h.inch),
                        ScaledLength(static_cast<std::int64_t>(h.box.bottom) - h.box.top, ScreenDpi, h.inch)};
    return std::make_shared<metafile::MetafileGraphic>(std::move(m), size);
}

}  // namespace

std::shared_ptr<const Graphic> ReadMetafile(std::span<const std::uint8_t> content) {
    RecordBytes bytes(content);
    std::shared_ptr<const metafile::MetafileGraphic> graphic;
    try {
        graphic = LooksEnhanced(bytes) ? ReadEnhanced(bytes) : ReadPlaceable(bytes);
    } catch (const metafile::RecordFault& fault) {
        NotValid(fault.reason);
    }
    // It is played at every repaint: one that costs too much fails now, before it is shown.
    if (auto fault = graphic->trial(); fault && metafile::IsOverBudget(*fault)) NotValid(fault->reason);
    return graphic;
}

}  // namespace tovrin
