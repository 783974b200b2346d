// Which reader a picture path asks for, and reading a picture file whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovrin::picture {

// The text after the last "." that stands after the last "\", "/" or ":"; empty when
// there is no such "." or nothing follows it.
std::string PictureExtension(const std::string& path);

// The absolute form of a composed path, as the system writes it: on Linux "\" as "/",
// relative paths taken from the current folder, and "." and ".." steps resolved
// without asking the file system; on Windows the system's own full path name.
std::string NormalisedFullPath(const std::string& composed);

// A read buffer up to this size is kept for the next picture (a skin is read picture
// after picture); a larger one goes back to the system at once. 2 MB holds an
// 800 x 600 true-colour bitmap.
inline constexpr std::size_t kKeptReadBufferBytes = std::size_t{2} << 20;

// The bytes of one picture file. They live in a buffer that goes back for the next
// read when this object ends, so keep no view of them beyond it.
class PictureBytes {
public:
    explicit PictureBytes(std::vector<std::uint8_t> buffer) : buffer_(std::move(buffer)) {}
    PictureBytes(PictureBytes&& other) noexcept = default;
    PictureBytes& operator=(PictureBytes&&) = delete;
    ~PictureBytes();

    std::span<const std::uint8_t> bytes() const { return buffer_; }
    std::vector<std::uint8_t>& buffer() { return buffer_; }

private:
    std::vector<std::uint8_t> buffer_;
};

// The whole content of the file a composed path names. Throws EFOpenError ("Cannot
// open file "%s". %s") when it cannot be opened or is no regular file, EReadError
// when reading fails, and EInvalidGraphic with tooLargeMessage for a file over the
// size cap.
PictureBytes ReadPictureFile(const std::string& composed, const std::string& tooLargeMessage);

// The size of the buffer kept for the next read (0 when none is kept).
std::size_t KeptReadBufferCapacity();

}  // namespace tovrin::picture
