// X display names as the X connection library reads them, [protocol/][host]:display[.screen],
// written back in one form.
#include "platform/DisplayName.h"

#include <cstdlib>
#include <optional>

namespace tovrin::platform {

namespace {

// The number as the library reads it (strtoul, then kept in an int); none when
// nothing of it is a number or something follows it.
std::optional<int> LibraryNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    unsigned long value = std::strtoul(begin, &end, 10);
    if (end == begin || *end != '\0') return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string NormalisedDisplay(const std::string& display) {
    const std::size_t slash = display.rfind('/');
    const std::string protocol = slash == std::string::npos ? "" : display.substr(0, slash);
    const std::string rest = slash == std::string::npos ? display : display.substr(slash + 1);
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return display;
    std::string host = rest.substr(0, colon);
    std::string numbers = rest.substr(colon + 1);
    const std::size_t dot = numbers.find('.');
    if (dot != std::string::npos && !LibraryNumber(numbers.substr(dot + 1))) return display;
    auto number = LibraryNumber(numbers.substr(0, dot));
    if (!number) return display;
    // The "unix" protocol or host is the local server, as no host is.
    if (protocol == "unix" || host == "unix") host.clear();
    // Any other protocol than plain TCP names another way to a remote host: kept.
    else if (!host.empty() && !protocol.empty() && protocol != "tcp") host = protocol + "/" + host;
    return host + ":" + std::to_string(*number);
}

}  // namespace tovrin::platform
