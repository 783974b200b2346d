// The system's files on Windows: wide-character calls with the program's UTF-8 paths.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cctype>
#include <vector>

#include "platform/SystemFiles.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/ErrorText.h"
#include "platform/win32/WideText.h"

namespace tovrin::system {
namespace {

using platform::win32::ErrorText;
using platform::win32::Narrow;
using platform::win32::Widen;

// InputFile keeps its handle as an intptr_t; this turns it back into a HANDLE for the Win32 calls.
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

std::string_view PathSeparators() { return "\\/"; }
bool FileNamesIgnoreCase() { return true; }
std::string NotARegularFileText() { return ErrorText(ERROR_INVALID_PARAMETER); }
std::string FileTooLargeText() { return ErrorText(ERROR_FILE_TOO_LARGE); }

// Entries marked FILE_ATTRIBUTE_DEVICE count as Other. Any entry whose attributes cannot be read,
// including one refused for lack of access, counts as Missing.
FileKind KindOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
    return FileKind::Regular;
}

bool EntryExists(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Lists the entries through a wildcard search of the folder. An empty name means the current
// folder, and a trailing separator is not doubled: "D:\docs" becomes "D:\docs\*". A search that
// cannot start gives the same empty list as an empty folder; FolderReadError tells the two apart.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::wstring pattern = Widen(folder.empty() ? "." : folder);
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Repeats FolderEntries' search only to learn whether it can start. Returns empty text when it
// can, otherwise the system's message for the error.
std::string FolderReadError(const std::string& folder) {
    std::wstring pattern = Widen(folder.empty() ? "." : folder);
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty drive's root lists nothing, yet can be read.
        return error == ERROR_FILE_NOT_FOUND ? std::string() : ErrorText(error);
    }
    FindClose(search);
    return {};
}

bool FilesHaveExecuteBits() { return false; }
bool HasExecuteBit(const std::string&) { return false; }

std::string ExecutablePath() {
    // Long paths allowed: the buffer grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        // Example: a 300-character path fills the 260-wide buffer, so the buffer doubles to 520
        // and the next call fits. If a buffer of at least 32768 characters is still too small, the
        // result is an empty path.
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

std::vector<std::string> ProgramArguments() {
    // A disc's autorun names nothing: then the shell's splitter, and the libraries it
    // loads, are not needed before the window shows.
    const wchar_t* line = GetCommandLineW();
    if (!platform::win32::CommandLineHasArguments(line)) return {};
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line, &count);
    std::vector<std::string> found;
    // A failed split counts as no arguments, not as an error.
    if (!words) return found;
    // Word 0 is the program's own name, so only the words after it are returned.
    for (int i = 1; i < count; ++i) found.push_back(Narrow(words[i]));
    LocalFree(words);
    return found;
}

// Links are left as they are: a disc's folders are plain.
std::string CanonicalPath(const std::string& path) { return FullPath(path); }

// Asks first for the length needed, terminator included, then fills a buffer of that size. On any
// failure the input is returned unchanged; an empty path resolves to the current folder.
std::string FullPath(const std::string& path) {
    const std::wstring wide = Widen(path.empty() ? "." : path);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // A length not less than the buffer means the second call needed more room than the first
    // reported; the input path is then returned.
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return Narrow(full);
}

// Opens the entry and asks the system for its final normalized name, so links and short names are
// resolved. An empty path, or one that cannot be opened, gives an empty result.
std::string RealPath(const std::string& path) {
    if (path.empty()) return {};
    // No access asked for: enough to learn the name, and a folder opens too.
    HANDLE entry = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry == INVALID_HANDLE_VALUE) return {};
    std::wstring real(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(entry, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
    // When the buffer is too small, the return value is the length needed, terminator included, so
    // one resize and a second call are enough.
    if (length >= real.size()) {
        real.resize(length);
        length = GetFinalPathNameByHandleW(entry, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(entry);
    if (length == 0 || length >= real.size()) return {};
    real.resize(length);
    // The answer carries the long-path prefix: "\\?\C:\..." or "\\?\UNC\server\...".
    constexpr std::wstring_view unc = L"\\\\?\\UNC\\", local = L"\\\\?\\";
    // Example: "\\?\UNC\srv\share\a" becomes "\\srv\share\a", and "\\?\C:\a" becomes "C:\a".
    if (real.starts_with(unc)) real.replace(0, unc.size(), L"\\\\");
    else if (real.starts_with(local)) real.erase(0, local.size());
    return Narrow(real);
}

// The lower-cased "\\server\share" that a path lies on. The result is empty when the path does not
// start with two separators or names a local drive by its long name. Example: "//Srv/Docs/a.txt"
// gives "\\srv\docs".
std::string NetworkShareOf(const std::string& path) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() < 2 || !separator(path[0]) || !separator(path[1])) return {};
    std::vector<std::string> parts;  // the components after the leading pair
    std::string part;
    // The loop runs up to i == size so that the last component is pushed too. parts therefore
    // always holds at least one entry, which keeps parts[0] below valid. Doubled separators leave
    // empty components.
    for (std::size_t i = 2; i <= path.size(); ++i) {
        if (i == path.size() || separator(path[i])) {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(path[i]))));
        }
    }
    const bool device = parts[0] == "?" || parts[0] == ".";
    // "\\?\C:\..." and "\\.\C:\...": a drive of this computer by its long name.
    if (device && parts.size() > 1 && parts[1].size() == 2 && parts[1][1] == ':') return {};
    // "\\?\UNC\server\share\...": the long name of "\\server\share\...".
    if (device && parts.size() > 1 && parts[1] == "unc") parts.erase(parts.begin(), parts.begin() + 2);
    // Reached only when nothing follows "\\?\UNC"; the result is the bare pair of backslashes.
    if (parts.empty()) return "\\\\";
    return "\\\\" + parts[0] + (parts.size() > 1 ? "\\" + parts[1] : std::string());
}

int UserCodePage() { return static_cast<int>(GetACP()); }

InputFile::~InputFile() {
    if (handle_ != kNone) CloseHandle(AsHandle(handle_));
}

// RegularOnly refuses pipes, consoles and other handles that are not disk files, with the same
// text NotARegularFileText gives. A file that is not on disk, opened in the other mode, reports
// size 0 because its size is never asked. On every failure after CreateFile the handle stays in
// handle_, and the destructor closes it.
bool InputFile::open(const std::string& path, OpenMode mode) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errorText_ = ErrorText(GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    if (mode == OpenMode::RegularOnly && GetFileType(file) != FILE_TYPE_DISK) {
        errorText_ = ErrorText(ERROR_INVALID_PARAMETER);
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && !GetFileSizeEx(file, &size)) {
        errorText_ = ErrorText(GetLastError());
        return false;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

std::ptrdiff_t InputFile::read(void* buffer, std::size_t capacity) {
    DWORD got = 0;
    // Each call asks for at most 0x40000000 bytes, which keeps the request within a DWORD, so a
    // larger capacity comes back short. The end of a pipe and the end of a file both read as 0
    // bytes, not as errors.
    const DWORD wanted = static_cast<DWORD>(capacity > 0x40000000 ? 0x40000000 : capacity);
    if (!ReadFile(AsHandle(handle_), buffer, wanted, &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
        errorText_ = ErrorText(error);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool InputFile::rewind() { return seek(0); }

bool InputFile::seek(std::uint64_t offset) {
    // An offset above INT64_MAX would turn negative as a LONGLONG, so it fails here instead.
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace tovrin::system
