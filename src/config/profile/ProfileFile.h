// Runs a profile scan over a file: finds the file's encoding, reads it in pieces
// and stops as soon as the answer is known.
#pragma once

#include <string>
#include <string_view>

#include "config/profile/ProfileIndex.h"
#include "config/profile/ProfileScanner.h"

namespace tovrin::profile {

// How a file's bytes were read.
enum class FileEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, CodePage };

enum class FileScan {
    Read,        // the scanner has its answer
    Unreadable,  // the file cannot be opened or read; the scanner holds no answer
    NotAFile,    // a pipe, device or socket: never read, as it may never end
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
