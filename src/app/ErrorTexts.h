// The texts of the error box and of the last-resort report.
#pragma once

#include <cstdint>
#include <string>

namespace tovrin {

// The failure's message, with "." appended when it is not empty and its last byte
// lies above "." (code 46): after a letter, a digit, "/", ":" or "?", not after ")".
std::string ErrorBoxText(const std::string& message);

// "Exception <type> in module <module> at <address>.\r\n<message>[.]\r\n": the address
// as 8 upper-case hexadecimal digits counted from the module's start, and "." when the
// message is not empty and does not end in one.
std::string LastResortText(const std::string& typeName, const std::string& module, std::uintptr_t address,
                           const std::string& message);

}  // namespace tovrin
