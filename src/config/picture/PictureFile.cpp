// Picture paths: the extension rule, the full path of open errors, reading the file.
#include "config/picture/PictureFile.h"

#include <mutex>
#include <utility>

#include "config/Errors.h"
#include "config/OpenError.h"
#include "config/Paths.h"
#include "config/picture/PictureLimits.h"
#include "platform/SystemFiles.h"

namespace tovrin::picture {

namespace {

constexpr const char* kFileTooLarge = "file larger than the size cap";

// Giving a picture's buffer back to the system and taking a new one for the next
// picture costs more than reading it under some heaps (Wine's: milliseconds for a
// 300 KB background), so one buffer of a usual size serves picture after picture.
std::mutex keptMutex;
std::vector<std::uint8_t> kept;

std::vector<std::uint8_t> TakeKeptBuffer() {
    const std::lock_guard lock(keptMutex);
    return std::exchange(kept, {});
}

}  // namespace

PictureBytes::~PictureBytes() {
    if (buffer_.capacity() == 0 || buffer_.capacity() > kKeptReadBufferBytes) return;
    buffer_.clear();
    const std::lock_guard lock(keptMutex);
    if (buffer_.capacity() > kept.capacity()) kept.swap(buffer_);
}

std::size_t KeptReadBufferCapacity() {
    const std::lock_guard lock(keptMutex);
    return kept.capacity();
}

std::string PictureExtension(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/:");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return {};
    return path.substr(dot + 1);
}

std::string NormalisedFullPath(const std::string& composed) { return system::FullPath(composed); }

PictureBytes ReadPictureFile(const std::string& composed, const std::string& tooLargeMessage) {
    system::InputFile file;
    if (!file.open(ResolvePath(composed), system::OpenMode::RegularOnly)) ThrowOpenError(composed, file.errorText());
    if (file.size() > kMaxFileBytes) throw EInvalidGraphic(tooLargeMessage, kFileTooLarge);

    PictureBytes read(TakeKeptBuffer());
    std::vector<std::uint8_t>& bytes = read.buffer();
    bytes.reserve(static_cast<std::size_t>(file.size()));
    std::uint8_t chunk[65536];
    for (;;) {
        const std::ptrdiff_t got = file.read(chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) throw EReadError("Stream read error");
        // The file may grow while it is read; the cap holds all the same.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes)
            throw EInvalidGraphic(tooLargeMessage, kFileTooLarge);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return read;
}

}  // namespace tovrin::picture
