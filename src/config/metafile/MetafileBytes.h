// Bounded little-endian reads inside one metafile record, through the picture
// readers' reader: any read past the record's end fails the record, which ends the
// playback cleanly.
#pragma once

#include <span>

#include "config/picture/ByteReader.h"

namespace tovrin::metafile {

// A record whose sizes, counts or offsets do not fit its data.
using RecordFault = picture::DecodeFailure;
using picture::Require;

constexpr const char* kRecordEndsEarly = "record ends before a field it needs";

// A record's bytes (or a whole metafile's), read at offsets from its start.
class RecordBytes : public picture::ByteReader {
public:
    RecordBytes() : ByteReader({}, kRecordEndsEarly) {}
    explicit RecordBytes(std::span<const std::uint8_t> bytes) : ByteReader(bytes, kRecordEndsEarly) {}
};

}  // namespace tovrin::metafile
