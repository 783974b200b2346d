// A bounded little-endian reader over a file's bytes or one record of it: every
// read is checked against the bytes there are, and running short throws
// DecodeFailure, never reads past the end. It reads either in order from a position
// (a header, then what follows) or at offsets from the start (a record's fields).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tovrin::picture {

// Thrown inside a decoder for any content it cannot use; the decoder's entry point
// turns it into the error kind and message of its picture kind, keeping the reason.
struct DecodeFailure {
    const char* reason;  // which check failed: a short constant text
};

// Fails the decode, naming the reason, unless the condition holds.
inline void Require(bool condition, const char* reason) {
    if (!condition) throw DecodeFailure{reason};
}

constexpr const char* kDataEndsEarly = "data ends before a field it needs";

class ByteReader {
public:
    ByteReader() = default;
    // endsEarly: the reason given when a read runs past the end.
    explicit ByteReader(std::span<const std::uint8_t> bytes, const char* endsEarly = kDataEndsEarly)
        : bytes_(bytes), endsEarly_(endsEarly) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> all() const { return bytes_; }

    // ---- in order, from the position ----

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool has(std::size_t count) const { return count <= remaining(); }

    void seek(std::size_t offset) {
        Require(offset <= bytes_.size(), endsEarly_);
        pos_ = offset;
    }
    void skip(std::size_t count) {
        Require(has(count), endsEarly_);
        pos_ += count;
    }

    std::uint8_t u8() { return advance(u8(pos_), 1); }
    std::uint16_t u16() { return advance(u16(pos_), 2); }
    std::uint32_t u32() { return advance(u32(pos_), 4); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // The next count bytes, consumed.
    std::span<const std::uint8_t> take(std::size_t count) { return advance(slice(pos_, count), count); }

    // ---- at an offset from the start; the position stays ----

    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    std::uint8_t u8(std::size_t at) const {
        Require(has(at, 1), endsEarly_);
        return bytes_[at];
    }
    std::uint16_t u16(std::size_t at) const {
        Require(has(at, 2), endsEarly_);
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        Require(has(at, 4), endsEarly_);
        return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
    // count bytes from at.
    std::span<const std::uint8_t> slice(std::size_t at, std::size_t count) const {
        Require(has(at, count), endsEarly_);
        return bytes_.subspan(at, count);
    }
    // Everything from at to the end (empty when at is the end).
    std::span<const std::uint8_t> tail(std::size_t at) const {
        Require(at <= bytes_.size(), endsEarly_);
        return bytes_.subspan(at);
    }

private:
    template <typename T>
    T advance(T value, std::size_t count) {
        pos_ += count;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    const char* endsEarly_ = kDataEndsEarly;
    std::size_t pos_ = 0;
};

}  // namespace tovrin::picture
