// Splits metafile data into records, stopping at the end record or at the first
// record whose size does not fit what is left.
#include "config/metafile/MetafileRecords.h"

#include "config/metafile/MetafileBytes.h"
#include "config/metafile/MetafileConstants.h"

namespace tovrin::metafile {

namespace {
// 18 bytes, 9 words; the header's word count at offset 2 must be exactly 9.
constexpr std::size_t WindowsHeaderSize = 18;
}  // namespace

void SplitEnhancedRecords(MetafileRecords& metafile) {
    RecordBytes bytes(metafile.data);
    std::size_t at = 0;
    while (bytes.has(at, 8)) {
        std::uint32_t type = bytes.u32(at), size = bytes.u32(at + 4);
        // A size below 8 cannot hold its own type and size, and a zero size would never advance;
        // records must also be 4-byte aligned and end inside the data.
        if (size < 8 || size % 4 != 0 || !bytes.has(at, size)) break;
        metafile.records.push_back({type, static_cast<std::uint32_t>(at), size});
        if (type == emr::EndOfFile) break;
        at += size;
    }
}

bool SplitWindowsRecords(MetafileRecords& metafile) {
    RecordBytes bytes(metafile.data);
    if (!bytes.has(0, WindowsHeaderSize)) return false;
    std::uint16_t type = bytes.u16(0), headerWords = bytes.u16(2);
    if ((type != meta::InMemory && type != meta::OnDisk) || headerWords != WindowsHeaderSize / 2) return false;
    // The object table size is the header word at offset 10.
    metafile.placeable.objects = bytes.u16(10);

    std::size_t at = WindowsHeaderSize;
    while (bytes.has(at, 6)) {
        std::uint32_t words = bytes.u32(at);
        std::uint16_t function = bytes.u16(at + 4);
        // words counts 16-bit words, including the 6-byte record header (3 words); comparing
        // against half the bytes left avoids overflowing words * 2, e.g. 100 bytes left allows up
        // to 50 words.
        if (words < 3 || words > (bytes.size() - at) / 2) break;
        std::uint32_t size = words * 2;
        metafile.records.push_back({function, static_cast<std::uint32_t>(at), size});
        if (function == meta::EndOfFile) break;
        at += size;
    }
    return true;
}

}  // namespace tovrin::metafile
