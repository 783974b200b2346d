// The system's files on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/ErrorWords.h"
#include "platform/LocaleCodePage.h"
#include "platform/SystemFiles.h"

namespace tovrin::system {
namespace {

std::string ErrorText(int code) { return WithoutClosingStop(std::strerror(code)); }

}  // namespace

std::string_view PathSeparators() { return "/"; }
bool FileNamesIgnoreCase() { return false; }
std::string NotARegularFileText() { return ErrorText(EINVAL); }
std::string FileTooLargeText() { return ErrorText(EFBIG); }

FileKind KindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    return FileKind::Other;
}

bool EntryExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string CanonicalPath(const std::string& path) {
    std::string real = RealPath(path);
    return real.empty() ? FullPath(path) : real;
}

std::string FullPath(const std::string& given) {
    std::string path = given;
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

std::string RealPath(const std::string& path) {
    if (path.empty()) return {};
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result = real;
    std::free(real);
    return result;
}

// Remote file systems are mounted into the one tree: every path is this computer's.
std::string NetworkShareOf(const std::string&) { return {}; }

// The locale's language decides: LC_ALL, else LC_CTYPE, else LANG.
int UserCodePage() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return platform::CodePageOfLocale(value);
    }
    return 1252;
}

InputFile::~InputFile() {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
}

bool InputFile::open(const std::string& path, OpenMode mode) {
    // Non-blocking for pictures, so that a pipe or device named as one cannot stall the open.
    int flags = O_RDONLY | O_CLOEXEC;
    if (mode == OpenMode::RegularOnly) flags |= O_NOCTTY | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        errorText_ = ErrorText(errno);
        return false;
    }
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        errorText_ = ErrorText(errno);
        return false;
    }
    if (mode == OpenMode::RegularOnly && !S_ISREG(status.st_mode)) {
        errorText_ = ErrorText(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

std::ptrdiff_t InputFile::read(void* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
        if (got >= 0) return got;
        if (errno != EINTR) {
            errorText_ = ErrorText(errno);
            return -1;
        }
    }
}

bool InputFile::rewind() { return ::lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0; }

}  // namespace tovrin::system
