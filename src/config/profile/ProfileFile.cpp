// Reading a profile file in pieces of bounded size.
//
// A file without a byte-order mark is first taken as UTF-8 and checked as it is read.
// If a byte breaks UTF-8, the scan starts again from the beginning in the code page.
// When the scanner has its answer early, the rest of the file is only checked, and
// only when text other than ASCII has been seen: an ASCII beginning reads the same in
// every encoding the file may turn out to have.
#include "config/profile/ProfileFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "config/profile/TextDecoder.h"
#include "config/profile/Utf8Stream.h"

namespace tovrin::profile {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

class File {
public:
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The next piece; empty at the end of the file. False on a read error.
    bool read(std::vector<char>& buffer, std::string_view& piece) {
        for (;;) {
            ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n >= 0) {
                piece = std::string_view(buffer.data(), static_cast<std::size_t>(n));
                return true;
            }
            if (errno != EINTR) return false;
        }
    }
    bool rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

private:
    int fd_;
};

// Feeds the rest of the file through a decoder. The first piece has been read.
bool ScanDecoded(File& file, std::vector<char>& buffer, std::string_view piece, TextDecoder& decoder,
                 ProfileScanner& scanner) {
    std::string text;
    while (!piece.empty()) {
        decoder.decode(piece, text);
        if (scanner.feed(text)) return true;
        if (!file.read(buffer, piece)) return false;
    }
    decoder.finish(text);
    scanner.feed(text);
    scanner.finish();
    return true;
}

enum class Utf8Outcome { Answered, NotUtf8, ReadError };

// Scans the file as UTF-8 without a mark while checking that it is UTF-8.
Utf8Outcome ScanUnmarked(File& file, std::vector<char>& buffer, std::string_view piece, ProfileScanner& scanner) {
    Utf8Stream check;
    bool answered = false;
    while (!piece.empty()) {
        if (!check.check(piece)) return Utf8Outcome::NotUtf8;
        if (!answered) {
            answered = scanner.feed(piece);
            if (answered && !check.sawNonAscii()) return Utf8Outcome::Answered;
        }
        if (!file.read(buffer, piece)) return Utf8Outcome::ReadError;
    }
    if (!check.complete()) return Utf8Outcome::NotUtf8;
    scanner.finish();
    return Utf8Outcome::Answered;
}

bool StartsWith(std::string_view piece, std::string_view mark) { return piece.substr(0, mark.size()) == mark; }

}  // namespace

bool ScanProfileFile(const std::string& path, ProfileScanner& scanner, int codePage) {
    File file(path);
    if (!file.ok()) return false;
    std::vector<char> buffer(kPieceSize);
    std::string_view piece;
    if (!file.read(buffer, piece)) return false;
    // The first piece holds a whole byte-order mark unless the file is shorter.
    if (StartsWith(piece, "\xEF\xBB\xBF")) {
        auto decoder = MakeUtf8Decoder();
        return ScanDecoded(file, buffer, piece.substr(3), *decoder, scanner);
    }
    if (StartsWith(piece, "\xFF\xFE") || StartsWith(piece, "\xFE\xFF")) {
        auto decoder = MakeUtf16Decoder(piece[0] == '\xFE');
        return ScanDecoded(file, buffer, piece.substr(2), *decoder, scanner);
    }
    switch (ScanUnmarked(file, buffer, piece, scanner)) {
        case Utf8Outcome::Answered:
            return true;
        case Utf8Outcome::ReadError:
            return false;
        case Utf8Outcome::NotUtf8:
            break;
    }
    scanner.restart();
    if (!file.rewind() || !file.read(buffer, piece)) return false;
    auto decoder = MakeCodePageDecoder(codePage);
    return ScanDecoded(file, buffer, piece, *decoder, scanner);
}

}  // namespace tovrin::profile
