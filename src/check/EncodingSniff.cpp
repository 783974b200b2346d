// Encoding sniffing: zero bytes by their place for UTF-16 and UTF-32, and a strict
// UTF-8 walk that counts the multi-byte characters it meets before a broken one.
#include "check/EncodingSniff.h"

#include <algorithm>
#include <array>

#include "platform/SystemFiles.h"

namespace tovrin::check {
namespace {

// The share of zero bytes at each place of four, over the first bytes.
struct ZeroPlaces {
    std::array<double, 4> share{};

    explicit ZeroPlaces(std::string_view bytes) {
        std::array<int, 4> zeros{}, all{};
        const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
        for (std::size_t i = 0; i < n; ++i) {
            ++all[i % 4];
            if (bytes[i] == '\0') ++zeros[i % 4];
        }
        for (int p = 0; p < 4; ++p) share[p] = all[p] ? double(zeros[p]) / all[p] : 0;
    }
    bool zero(int place) const { return share[place] > 0.9; }
    bool nonZero(int place) const { return share[place] < 0.1; }
    // UTF-16 of text that is mostly ASCII: the high byte of most characters is zero.
    bool mostlyZero(int place) const { return share[place] > 0.3; }
};

// Lines start at 1; "\r\n", "\n" and a lone "\r" each end one.
int LineAt(std::string_view bytes, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

// The length of the well-formed UTF-8 character at offset, 0 when it is broken
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t Utf8CharLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

std::string WideText(const char* name, const char* order) {
    return std::string("the file looks like ") + name + " (" + order +
           ") without a byte-order mark: the program reads it as UTF-8, zero bytes and all, and finds none of "
           "its sections and keys; save it as UTF-8, or as UTF-16 with a byte-order mark";
}

}  // namespace

std::optional<EncodingTrouble> SniffEncoding(std::string_view bytes, int codePage) {
    // UTF-32's marks; the little-endian one begins like UTF-16's.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return EncodingTrouble{
            "the file is UTF-32, which the program does not read (it takes the mark for "
            "UTF-16 or none at all and finds none of the sections and keys); save it as UTF-8",
            0};
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return std::nullopt;  // UTF-16: read as such

    const ZeroPlaces zeros(bytes);
    if (zeros.nonZero(0) && zeros.zero(1) && zeros.zero(2) && zeros.zero(3))
        return EncodingTrouble{WideText("UTF-32", "little-endian"), 0};
    if (zeros.zero(0) && zeros.zero(1) && zeros.zero(2) && zeros.nonZero(3))
        return EncodingTrouble{WideText("UTF-32", "big-endian"), 0};
    if (zeros.nonZero(0) && zeros.nonZero(2) && zeros.mostlyZero(1) && zeros.mostlyZero(3))
        return EncodingTrouble{WideText("UTF-16", "little-endian"), 0};
    if (zeros.mostlyZero(0) && zeros.mostlyZero(2) && zeros.nonZero(1) && zeros.nonZero(3))
        return EncodingTrouble{WideText("UTF-16", "big-endian"), 0};

    // UTF-8 with a stray byte of another encoding: the whole file falls to the code page.
    std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int wideCharacters = 0;
    while (at < bytes.size()) {
        const std::size_t length = Utf8CharLength(bytes, at);
        if (length == 0) {
            // A file cut at kSniffBytes may end inside a character.
            if (at + 4 > bytes.size() && bytes.size() >= kSniffBytes) return std::nullopt;
            if (wideCharacters == 0) return std::nullopt;  // plain code-page text
            return EncodingTrouble{
                "the file is UTF-8 but for a byte on this line that is not, so the program reads the whole file in "
                "the code page of the user's language (here " +
                    std::to_string(codePage) +
                    "), and every letter written in UTF-8 shows as two to four other characters; save the file "
                    "as UTF-8 throughout",
                LineAt(bytes, at)};
        }
        if (length > 1) ++wideCharacters;
        at += length;
    }
    return std::nullopt;
}

std::string ReadHead(const std::string& path, std::size_t count) {
    system::InputFile file;
    if (!file.open(path, system::OpenMode::RegularOnly)) return {};
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::ptrdiff_t n = file.read(bytes.data() + filled, bytes.size() - filled);
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace tovrin::check
