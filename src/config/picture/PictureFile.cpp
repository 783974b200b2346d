// Picture paths: the extension rule, the full path of open errors, reading the file.
#include "config/picture/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "config/Errors.h"
#include "config/OpenError.h"
#include "config/Paths.h"
#include "config/picture/PictureLimits.h"

namespace tovrin::picture {

namespace {

constexpr const char* kFileTooLarge = "file larger than the size cap";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string PictureExtension(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/:");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return {};
    return path.substr(dot + 1);
}

std::string NormalisedFullPath(const std::string& composed) {
    std::string path = composed;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || path.front() != '/') {
        std::error_code error;
        const std::string current = std::filesystem::current_path(error).string();
        path = (error ? std::string("/") : current + "/") + path;
    }
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(start, end - start);
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& step : steps) result += "/" + step;
    return result.empty() ? "/" : result;
}

std::vector<std::uint8_t> ReadPictureFile(const std::string& composed, const std::string& tooLargeMessage) {
    // Non-blocking so that a pipe or device named as a picture cannot stall the open.
    FileDescriptor file(::open(ResolvePath(composed).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) ThrowOpenError(composed, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) ThrowOpenError(composed, errno);
    if (S_ISDIR(status.st_mode)) ThrowOpenError(composed, EISDIR);
    if (!S_ISREG(status.st_mode)) ThrowOpenError(composed, EINVAL);
    if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes)
        throw EInvalidGraphic(tooLargeMessage, kFileTooLarge);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw EReadError("Stream read error");
        }
        // The file may grow while it is read; the cap holds all the same.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes)
            throw EInvalidGraphic(tooLargeMessage, kFileTooLarge);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

}  // namespace tovrin::picture
