// Reading a profile file in pieces of bounded size.
//
// A file without a byte-order mark is first taken as UTF-8 and checked as it is read.
// If a byte breaks UTF-8, the scan starts again from the beginning in the code page.
// When the scanner has its answer early, the rest of the file is only checked, and
// only when text other than ASCII has been seen: an ASCII beginning reads the same in
// every encoding the file may turn out to have.
#include "config/profile/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "config/profile/TextDecoder.h"
#include "config/profile/Utf8Stream.h"
#include "platform/SystemFiles.h"

namespace tovrin::profile {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
// A piece is checked, decoded and scanned this much at a time, so that an answer near
// its start costs no more than that start.
constexpr std::size_t kStepSize = 1024;

// The piece in steps of kStepSize bytes; stops early when step returns true.
template <class Step>
bool InSteps(std::string_view piece, Step step) {
    for (std::size_t at = 0; at < piece.size(); at += kStepSize)
        if (step(piece.substr(at, kStepSize))) return true;
    return false;
}

// Where the pieces come from: the file, or bytes already in memory.
class PieceSource {
public:
    virtual ~PieceSource() = default;
    // The next piece; empty at the end of the file. False on a read error.
    virtual bool read(std::string_view& piece) = 0;
    virtual bool rewind() = 0;
};

class File : public PieceSource {
public:
    // Regular files only, opened without waiting, so that a pipe of that name cannot stall the open.
    explicit File(const std::string& path) { ok_ = file_.open(path, system::OpenMode::RegularOnly); }

    bool ok() const { return ok_; }
    // Past the size limit when opened, or grown past it while read.
    bool tooLarge() const { return file_.size() > kMaxProfileFileBytes || readBytes_ > kMaxProfileFileBytes; }
    bool read(std::string_view& piece) override {
        if (tooLarge()) return false;
        const std::ptrdiff_t n = file_.read(buffer_.data(), buffer_.size());
        if (n < 0) return false;
        readBytes_ += static_cast<std::uint64_t>(n);
        if (tooLarge()) return false;
        piece = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
        return true;
    }
    bool rewind() override {
        readBytes_ = 0;
        return file_.rewind();
    }

private:
    system::InputFile file_;
    bool ok_ = false;
    std::uint64_t readBytes_ = 0;
    std::vector<char> buffer_ = std::vector<char>(kPieceSize);
};

class Bytes : public PieceSource {
public:
    Bytes(std::string_view bytes, std::size_t pieceSize) : bytes_(bytes), pieceSize_(pieceSize) {}
    bool read(std::string_view& piece) override {
        piece = bytes_.substr(position_, pieceSize_);
        position_ += piece.size();
        return true;
    }
    bool rewind() override {
        position_ = 0;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pieceSize_;
    std::size_t position_ = 0;
};

// Feeds the rest of the file through a decoder. The first piece has been read.
template <class Scanner>
bool ScanDecoded(PieceSource& file, std::string_view piece, TextDecoder& decoder, Scanner& scanner) {
    std::string text;
    while (!piece.empty()) {
        if (InSteps(piece, [&](std::string_view step) {
                decoder.decode(step, text);
                return scanner.feed(text);
            }))
            return true;
        if (!file.read(piece)) return false;
    }
    decoder.finish(text);
    scanner.feed(text);
    scanner.finish();
    return true;
}

enum class Utf8Outcome { Answered, NotUtf8, ReadError };

// Scans the file as UTF-8 without a mark while checking that it is UTF-8.
template <class Scanner>
Utf8Outcome ScanUnmarked(PieceSource& file, std::string_view piece, Scanner& scanner) {
    Utf8Stream check;
    bool answered = false;
    std::optional<Utf8Outcome> early;
    while (!piece.empty()) {
        if (InSteps(piece, [&](std::string_view step) {
                if (!check.check(step)) {
                    early = Utf8Outcome::NotUtf8;
                } else if (!answered) {
                    answered = scanner.feed(step);
                    if (answered && !check.sawNonAscii()) early = Utf8Outcome::Answered;
                }
                return early.has_value();
            }))
            return *early;
        if (!file.read(piece)) return Utf8Outcome::ReadError;
    }
    if (!check.complete()) return Utf8Outcome::NotUtf8;
    scanner.finish();
    return Utf8Outcome::Answered;
}

bool StartsWith(std::string_view piece, std::string_view mark) { return piece.substr(0, mark.size()) == mark; }

template <class Scanner>
bool ScanSource(PieceSource& file, Scanner& scanner, int codePage, FileEncoding& encoding) {
    std::string_view piece;
    if (!file.read(piece)) return false;
    // The first piece holds a whole byte-order mark unless the file is shorter.
    if (StartsWith(piece, "\xEF\xBB\xBF")) {
        encoding = FileEncoding::Utf8WithMark;
        auto decoder = MakeUtf8Decoder();
        return ScanDecoded(file, piece.substr(3), *decoder, scanner);
    }
    if (StartsWith(piece, "\xFF\xFE") || StartsWith(piece, "\xFE\xFF")) {
        const bool bigEndian = piece[0] == '\xFE';
        encoding = bigEndian ? FileEncoding::Utf16BigEndian : FileEncoding::Utf16LittleEndian;
        auto decoder = MakeUtf16Decoder(bigEndian);
        return ScanDecoded(file, piece.substr(2), *decoder, scanner);
    }
    encoding = FileEncoding::Utf8;
    switch (ScanUnmarked(file, piece, scanner)) {
        case Utf8Outcome::Answered: return true;
        case Utf8Outcome::ReadError: return false;
        case Utf8Outcome::NotUtf8: break;
    }
    encoding = FileEncoding::CodePage;
    scanner.restart();
    if (!file.rewind() || !file.read(piece)) return false;
    auto decoder = MakeCodePageDecoder(codePage);
    return ScanDecoded(file, piece, *decoder, scanner);
}

template <class Scanner>
FileScan ScanFile(const std::string& path, Scanner& scanner, int codePage, FileEncoding* encoding) {
    // A folder reads as no file at all, as the presence test takes it.
    const auto kind = [&] { return system::KindOf(path); };
    if (kind() == system::FileKind::Directory) return FileScan::Unreadable;
    if (kind() == system::FileKind::Other) return FileScan::NotAFile;
    File file(path);
    // The entry may have changed since it was looked at: judge by what was opened.
    if (!file.ok()) return kind() == system::FileKind::Other ? FileScan::NotAFile : FileScan::Unreadable;
    if (file.tooLarge()) return FileScan::TooLarge;
    FileEncoding used{};
    const bool read = ScanSource(file, scanner, codePage, used);
    if (encoding) *encoding = used;
    if (file.tooLarge()) return FileScan::TooLarge;
    return read ? FileScan::Read : FileScan::Unreadable;
}

template <class Scanner>
bool ScanBytes(std::string_view bytes, std::size_t pieceSize, Scanner& scanner, int codePage) {
    Bytes source(bytes, std::max<std::size_t>(pieceSize, 4));
    FileEncoding used{};
    return ScanSource(source, scanner, codePage, used);
}

}  // namespace

FileScan ScanProfileFile(const std::string& path, ProfileScanner& scanner, int codePage, FileEncoding* encoding) {
    return ScanFile(path, scanner, codePage, encoding);
}

FileScan ScanProfileFile(const std::string& path, ProfileIndex& index, int codePage) {
    return ScanFile(path, index, codePage, nullptr);
}

bool ScanProfileBytes(std::string_view bytes, std::size_t pieceSize, ProfileScanner& scanner, int codePage) {
    return ScanBytes(bytes, pieceSize, scanner, codePage);
}

bool ScanProfileBytes(std::string_view bytes, std::size_t pieceSize, ProfileIndex& index, int codePage) {
    return ScanBytes(bytes, pieceSize, index, codePage);
}

}  // namespace tovrin::profile
