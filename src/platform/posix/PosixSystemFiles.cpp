// The system's files on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/ErrorWords.h"
#include "platform/LocaleCodePage.h"
#include "platform/SystemFiles.h"

namespace tovrin::system {
namespace {

// The C library's message for an errno value, passed through WithoutClosingStop, the same last
// step the Windows ErrorText takes.
std::string ErrorText(int code) { return WithoutClosingStop(std::strerror(code)); }

}  // namespace

// Only "/" counts as a separator here, though FullPath still turns each backslash it is given into
// a slash.
std::string_view PathSeparators() { return "/"; }
bool FileNamesIgnoreCase() { return false; }
// These borrow the system's words for EINVAL and EFBIG, so they match the wording of open's own
// failures.
std::string NotARegularFileText() { return ErrorText(EINVAL); }
std::string FileTooLargeText() { return ErrorText(EFBIG); }

// stat follows symbolic links, so a link reports what it points to; a dangling link or any stat
// failure (no permission, a path too long) counts as Missing.
FileKind KindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    return FileKind::Other;
}

// lstat does not follow the link, so a dangling symbolic link exists here even though KindOf calls
// it Missing.
bool EntryExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// An empty folder name means the current directory. A folder that cannot be opened gives an empty
// list, just as an empty folder does; FolderReadError tells the two apart. Names come in readdir's
// order, unsorted.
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

// The folder is opened only to learn errno; an empty string means it opened.
std::string FolderReadError(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return ErrorText(errno);
    ::closedir(dir);
    return {};
}

bool FilesHaveExecuteBits() { return true; }

// True when the owner, the group or others may execute; it says nothing of whether this process
// may run the file, and a searchable directory also counts.
bool HasExecuteBit(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// readlink adds no closing zero and cuts long targets silently, so a result that fills the whole
// buffer is treated as cut and gives an empty path, as does a failure with no /proc.
std::string ExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

// The kernel keeps the command line as the arguments one after another, each ended by
// a zero byte; the first is the program's name.
std::vector<std::string> ProgramArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> found;
    // The final zero ends the loop, because start then equals the size, so no empty last argument
    // appears; an empty argument in the middle still counts: "a\0\0b\0" gives "a", "", "b".
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        found.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // Drops the program's name, leaving only what follows it.
    if (!found.empty()) found.erase(found.begin());
    return found;
}

// realpath needs the path to exist; for one that does not, the purely textual FullPath is used.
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
        // When the current directory cannot be read, the path is taken from the root.
        path = (error ? std::string("/") : current + "/") + path;
    }
    std::vector<std::string> steps;
    std::size_t start = 0;
    // "<=" lets the text after the last slash be read as a step too. Example: "/a/./b/../c" gives
    // steps a, b, then b is dropped and c added, so "/a/c"; ".." at the root is ignored, so
    // "/../x" gives "/x". Links are not resolved.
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
    // realpath with a null buffer allocates the result with malloc, so it is freed here after the
    // copy.
    std::free(real);
    return result;
}

// Remote file systems are mounted into the one tree: every path is this computer's.
std::string NetworkShareOf(const std::string&) { return {}; }

// The locale's language decides: LC_ALL, else LC_CTYPE, else LANG.
int UserCodePage() {
    // A variable that is set but empty is skipped: with LC_ALL="" the choice falls to LC_CTYPE.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return platform::CodePageOfLocale(value);
    }
    // With none of the three set, code page 1252.
    return 1252;
}

InputFile::~InputFile() {
    // A descriptor kept after a failed fstat or kind check is closed here too.
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
}

bool InputFile::open(const std::string& path, OpenMode mode) {
    // Non-blocking for pictures, so that a pipe or device named as one cannot stall the open.
    int flags = O_RDONLY | O_CLOEXEC;
    // O_NOCTTY keeps a terminal named as a picture from becoming the controlling one.
    if (mode == OpenMode::RegularOnly) flags |= O_NOCTTY | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        errorText_ = ErrorText(errno);
        return false;
    }
    // Stored before the checks below, so the destructor closes it even when they fail.
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        errorText_ = ErrorText(errno);
        return false;
    }
    if (mode == OpenMode::RegularOnly && !S_ISREG(status.st_mode)) {
        // A directory gets EISDIR's words; a pipe, device or socket gets EINVAL's.
        errorText_ = ErrorText(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

std::ptrdiff_t InputFile::read(void* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, capacity);
        // Returns 0 at the end of the file and may return fewer bytes than capacity; only a signal
        // that interrupts the call is retried.
        if (got >= 0) return got;
        if (errno != EINTR) {
            errorText_ = ErrorText(errno);
            return -1;
        }
    }
}

bool InputFile::rewind() { return seek(0); }

bool InputFile::seek(std::uint64_t offset) {
    // Offsets beyond off_t's range are refused rather than wrapped to a negative value.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
    const off_t to = static_cast<off_t>(offset);
    return ::lseek(static_cast<int>(handle_), to, SEEK_SET) == to;
}

}  // namespace tovrin::system
