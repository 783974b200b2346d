// Runs a profile scan over a file: finds the file's encoding, reads it in pieces
// and stops as soon as the answer is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/profile/ProfileIndex.h"
#include "config/profile/ProfileScanner.h"

namespace tovrin::profile {

// How a file's bytes were read.
enum class FileEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, CodePage };

// The largest menu file read at all: 4 MB. The file is read at start and again at
// every click on an entry, so its size is a wait the user feels: reading 4 MB takes
// 20 ms here, 150 ms when it is not UTF-8 and is read a second time in the code page
// (on a busy machine; 16 MB took half a second). Real menu files are a few kilobytes;
// the most entries the menu can list (8,191, its key list's limit) with three lines
// of 160 characters each still fit. The size is asked of the system before a byte is
// read (a sparse file of gigabytes costs nothing), and a file that grows while it is
// read stops being read at the limit.
inline constexpr std::uint64_t kMaxProfileFileBytes = std::uint64_t{4} << 20;

enum class FileScan {
    Read,        // the scanner has its answer
    Unreadable,  // the file cannot be opened or read; the scanner holds no answer
    NotAFile,    // a pipe, device or socket: never read, as it may never end
    TooLarge,    // larger than kMaxProfileFileBytes: not read
};

// Scans the file at path (a file-system path). Files that are valid UTF-8, with or
// without a byte-order mark, are read as UTF-8; UTF-16 files by their byte-order mark;
// any other file in codePage.
FileScan ScanProfileFile(const std::string& path, ProfileScanner& scanner, int codePage,
                         FileEncoding* encoding = nullptr);
// The same reading of the whole file into an index.
FileScan ScanProfileFile(const std::string& path, ProfileIndex& index, int codePage);

// The same scan over a file's bytes held in memory, fed in pieces of pieceSize bytes
// (at least 4, so the first holds a whole byte-order mark).
bool ScanProfileBytes(std::string_view bytes, std::size_t pieceSize, ProfileScanner& scanner, int codePage);
bool ScanProfileBytes(std::string_view bytes, std::size_t pieceSize, ProfileIndex& index, int codePage);

}  // namespace tovrin::profile
