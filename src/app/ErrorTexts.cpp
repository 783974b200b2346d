// The texts of the error box and of the last-resort report.
#include "app/ErrorTexts.h"

#include <cstdio>

namespace tovrin {

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string LastResortText(const std::string& typeName, const std::string& moduleName, std::uintptr_t address,
                           const std::string& message) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(address & 0xFFFFFFFFu));
    std::string stop = !message.empty() && message.back() != '.' ? "." : "";
    return "Exception " + typeName + " in module " + moduleName + " at " + hex + ".\r\n" + message + stop + "\r\n";
}

}  // namespace tovrin
