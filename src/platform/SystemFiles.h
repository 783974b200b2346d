// What the configuration needs from the operating system's files: reading a file by
// its UTF-8 path, what kind of entry a path names, folder listings, full and real paths and
// the code page of text files without a mark. One implementation per system
// (platform/posix/PosixSystemFiles.cpp, platform/win32/Win32SystemFiles.cpp); the rest
// of the program is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::system {

// The characters that separate folders in this system's paths.
std::string_view PathSeparators();
// True where the file system itself ignores letter case (Windows).
bool FileNamesIgnoreCase();
// The system's words for a path that names no regular file (a pipe, a device).
std::string NotARegularFileText();
// The system's words for a file larger than the program reads.
std::string FileTooLargeText();

enum class FileKind { Missing, Regular, Directory, Other };
// The kind of entry a path names, following links.
FileKind KindOf(const std::string& path);
// True when the path names any entry, a dangling link included.
bool EntryExists(const std::string& path);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
// Empty when the folder can be listed, else the system's words for why not.
std::string FolderReadError(const std::string& folder);
// True where files carry a permission to run them (POSIX); on Windows what runs is
// told by the name.
bool FilesHaveExecuteBits();
// True when the path names a file that someone may run; false where FilesHaveExecuteBits() is.
bool HasExecuteBit(const std::string& path);
// The running program's own file, absolute; empty when the system does not say.
std::string ExecutablePath();
// The arguments the program was started with, after its own name, in UTF-8.
std::vector<std::string> ProgramArguments();
// The absolute form of a path, with "." and ".." taken out by the text alone.
std::string FullPath(const std::string& path);
// The absolute form of a path that names an existing entry, with links followed
// where the system has them; FullPath when that cannot be found.
std::string CanonicalPath(const std::string& path);
// The path of the entry a path names as the system finds it: absolute, every link
// followed, "." and ".." taken as the system takes them. Empty when it names nothing.
std::string RealPath(const std::string& path);
// The share on another computer a path names ("\\server\share" in lower case), told by
// its text alone, since asking the system about such a path already connects to that
// computer; empty for a path on this one. A device path that is no drive's is
// named by its first two components, as it may lead anywhere.
std::string NetworkShareOf(const std::string& path);
// The code page in which text files without a byte-order mark are read.
int UserCodePage();

enum class OpenMode {
    Any,          // whatever the path names (a folder fails on its first read)
    RegularOnly,  // a regular file, never waiting on a pipe or device
};

// A file opened for reading. Failures keep the system's own text for them.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with errorText() set, when the path cannot be opened in that mode.
    bool open(const std::string& path, OpenMode mode);
    bool isOpen() const { return handle_ != kNone; }
    // The system's words for the last failure, without a closing full stop.
    const std::string& errorText() const { return errorText_; }
    // The file's size in bytes at the time it was opened.
    std::uint64_t size() const { return size_; }
    // Bytes read into buffer; 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t read(void* buffer, std::size_t capacity);
    bool rewind();
    // Moves to a byte offset from the start; false when the system refuses it.
    bool seek(std::uint64_t offset);

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a file descriptor or a HANDLE
    std::uint64_t size_ = 0;
    std::string errorText_;
};

}  // namespace tovrin::system
