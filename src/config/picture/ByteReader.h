// A bounded little-endian reader over a file's bytes: every read is checked against
// what remains, and running short throws DecodeFailure, never reads past the end.
#pragma once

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
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool has(std::size_t count) const { return count <= remaining(); }

    void seek(std::size_t offset) {
        Require(offset <= bytes_.size(), kDataEndsEarly);
        pos_ = offset;
    }
    void skip(std::size_t count) {
        Require(has(count), kDataEndsEarly);
        pos_ += count;
    }

    std::uint8_t u8() {
        Require(has(1), kDataEndsEarly);
        return bytes_[pos_++];
    }
    std::uint16_t u16() {
        Require(has(2), kDataEndsEarly);
        std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t u32() {
        Require(has(4), kDataEndsEarly);
        std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // The next count bytes, consumed.
    std::span<const std::uint8_t> take(std::size_t count) {
        Require(has(count), kDataEndsEarly);
        auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace tovrin::picture
