// A metafile split into its records: the header values playback needs and, per
// record, its type and where its bytes lie. Every record lies wholly inside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin::metafile {

enum class MetafileKind { Enhanced, Placeable };

struct RecordRef {
    std::uint32_t type = 0;    // enhanced: the record type; placeable: the function number
    std::uint32_t offset = 0;  // of the record's first byte (its size field) in the data
    std::uint32_t size = 0;    // in bytes, header included
};

struct BoxL {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EnhancedHeader {
    BoxL bounds;                                     // device units of the reference device, inclusive
    BoxL frame;                                      // 0.01 mm
    std::uint32_t bytes = 0;                         // size of the whole metafile
    std::uint16_t handles = 0;                       // object table size, index 0 reserved
    std::int32_t deviceWidth = 0, deviceHeight = 0;  // reference device, pixels
    std::int32_t deviceWidthMm = 0, deviceHeightMm = 0;
};

struct PlaceableHeader {
    BoxL box;                   // bounding box in metafile units
    std::uint16_t inch = 0;     // metafile units per inch
    std::uint16_t objects = 0;  // object table size from the metafile header
};

struct MetafileRecords {
    MetafileKind kind = MetafileKind::Enhanced;
    std::vector<std::uint8_t> data;  // enhanced: the metafile; placeable: what follows the 22-byte header
    std::vector<RecordRef> records;  // up to the end-of-file record, or up to the first that does not fit
    EnhancedHeader enhanced;
    PlaceableHeader placeable;

    std::span<const std::uint8_t> bytesOf(const RecordRef& r) const {
        return std::span<const std::uint8_t>(data).subspan(r.offset, r.size);
    }
};

// Where and why a playback stopped before its end.
struct PlaybackFault {
    std::size_t record;  // index into the records
    const char* reason;  // which check failed: a short constant text
};

// Splits an enhanced metafile whose header has been accepted.
void SplitEnhancedRecords(MetafileRecords& metafile);
// Splits a Windows metafile (data starts at its 18-byte header). Returns false when
// that header is unusable.
bool SplitWindowsRecords(MetafileRecords& metafile);

}  // namespace tovrin::metafile
