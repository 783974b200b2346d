// Bounded little-endian reads inside one metafile record: any read past the
// record's end throws RecordFault, which ends the playback cleanly.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tovrin::metafile {

// A record whose sizes, counts or offsets do not fit its data.
struct RecordFault {
    const char* reason;  // which check failed: a short constant text
};

inline void Require(bool condition, const char* reason) {
    if (!condition) throw RecordFault{reason};
}

constexpr const char* kRecordEndsEarly = "record ends before a field it needs";

class RecordBytes {
public:
    RecordBytes() = default;
    explicit RecordBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::uint8_t u8(std::size_t at) const {
        Require(has(at, 1), kRecordEndsEarly);
        return bytes_[at];
    }
    std::uint16_t u16(std::size_t at) const {
        Require(has(at, 2), kRecordEndsEarly);
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        Require(has(at, 4), kRecordEndsEarly);
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
    // count bytes from at, checked.
    std::span<const std::uint8_t> slice(std::size_t at, std::size_t count) const {
        Require(has(at, count), kRecordEndsEarly);
        return bytes_.subspan(at, count);
    }
    // Everything from at to the end (empty when at is the end).
    std::span<const std::uint8_t> tail(std::size_t at) const {
        Require(at <= bytes_.size(), kRecordEndsEarly);
        return bytes_.subspan(at);
    }
    std::span<const std::uint8_t> all() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace tovrin::metafile
