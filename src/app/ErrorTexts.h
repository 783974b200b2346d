// The texts of the error box and of the last-resort report.
#pragma once

#include <cstdint>
#include <string>

namespace tovrin {

// The failure's message, with "." appended when its last byte lies above ".".
std::string ErrorBoxText(const std::string& message);

// "Exception <type> in module <module> at <address>.\r\n<message>[.]\r\n"
std::string LastResortText(const std::string& typeName, const std::string& moduleName, std::uintptr_t address,
                           const std::string& message);

}  // namespace tovrin
