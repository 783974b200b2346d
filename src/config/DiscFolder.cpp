// A disc folder named at start: a local path or a "file:" address of a folder.
#include "config/DiscFolder.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "config/Utf8.h"
#include "config/profile/Utf8Stream.h"
#include "platform/SystemFiles.h"

namespace tovrin {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A scheme needs at least two characters before the colon, all letters, digits, '+', '-' or '.',
// the first a letter: "C:\disc" is a path, "file:/x" a scheme.
bool HasScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    // One letter before the colon is a Windows drive, not a scheme.
    if (colon == std::string_view::npos || colon < 2) return false;
    for (char c : text.substr(0, colon))
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    return std::isalpha(static_cast<unsigned char>(text.front()));
}

// The path of a "file:" address on this computer ("file:///p", "file://localhost/p"),
// with its %XX escapes decoded; nothing for any other address.
std::optional<std::string> LocalPathOf(std::string_view address) {
    constexpr std::string_view kFile = "file://";
    if (address.size() < kFile.size() || !utf8::EqualIgnoringCase(address.substr(0, kFile.size()), kFile))
        return std::nullopt;
    address.remove_prefix(kFile.size());
    const std::size_t slash = address.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = address.substr(0, slash);
    // Any host other than an empty one or "localhost" is another computer, and is refused.
    if (!host.empty() && !utf8::EqualIgnoringCase(host, "localhost")) return std::nullopt;
    address.remove_prefix(slash);
    std::string path;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // A query or fragment ends the path.
        if (address[i] == '?' || address[i] == '#') break;
        // A '%' not followed by two hex digits is kept as it stands; "%00" refuses the whole
        // address, since a path cannot hold a zero byte.
        if (address[i] == '%' && i + 2 < address.size()) {
            const int high = HexValue(address[i + 1]), low = HexValue(address[i + 2]);
            if (high >= 0 && low >= 0) {
                const char byte = static_cast<char>(high * 16 + low);
                if (byte == '\0') return std::nullopt;
                path += byte;
                i += 2;
                continue;
            }
        }
        path += address[i];
    }
    // "file:///C:/disc" on Windows: the drive, not a folder under the root.
    if (system::PathSeparators().find('\\') != std::string_view::npos && path.size() >= 3 && path[2] == ':')
        path.erase(0, 1);
    return path;
}

DiscFolder Refused(const std::string& named, const std::string& reason) {
    // The folder is left empty, which is how callers tell a refusal.
    return {{}, "Cannot open " + QuotedName(named) + " as a disc: " + reason + "."};
}

}  // namespace

std::string QuotedName(const std::string& name) {
    std::string text = "\"";
    profile::Utf8Stream cleaner;
    // Both calls write into the text after the opening mark, so the closing mark goes on only
    // after finishClean.
    cleaner.clean(name, text);
    cleaner.finishClean(text);
    return text + "\"";
}

DiscFolder FindDiscFolder(const std::string& named) {
    std::string path = named;
    // A name without a scheme, such as "C:\disc", is taken as a path just as it was given.
    if (HasScheme(named)) {
        std::optional<std::string> local = LocalPathOf(named);
        if (!local) return Refused(named, "only a folder on this computer can be opened");
        path = *local;
    }
    // Reached by an empty name, which names no folder.
    if (path.empty()) return Refused(named, "there is no such folder");
    switch (system::KindOf(path)) {
        case system::FileKind::Directory: break;
        case system::FileKind::Missing: return Refused(named, "there is no such folder");
        // Any kind other than a folder or nothing, such as a plain file, is refused this way.
        default: return Refused(named, "it is not a folder");
    }
    std::string folder = system::CanonicalPath(path);
    // A root that already ends in a separator gets none added; otherwise the platform's first
    // separator is appended.
    if (system::PathSeparators().find(folder.back()) == std::string_view::npos)
        folder += system::PathSeparators().front();
    return {folder, {}};
}

}  // namespace tovrin
