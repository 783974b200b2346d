// The error box's full-stop rule and the last-resort report's format.
#include "app/ErrorTexts.h"

#include <cstdio>

namespace tovrin {

std::string ErrorBoxText(const std::string& message) {
    // The cast makes bytes of 128 and up, as in UTF-8 letters, count as above "."; "Done!" (33)
    // and "(see below)" (41) keep their endings unchanged.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string LastResortText(const std::string& typeName, const std::string& module, std::uintptr_t address,
                           const std::string& message) {
    char hex[2 * sizeof(std::uintptr_t) + 1];
    // The buffer holds 16 digits and the terminator; "%08llX" pads to at least 8, so a wider
    // address is printed whole.
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(address));
    std::string text = "Exception " + typeName + " in module " + module + " at " + hex + ".\r\n" + message;
    // Unlike the error box, any last character but "." gets one, ")" included.
    if (!message.empty() && message.back() != '.') text += ".";
    return text + "\r\n";
}

}  // namespace tovrin
