// What the last-resort report says about a failure: its kind, message and address.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tovrin {

struct FailureDescription {
    std::string typeName;
    std::string message;
    std::uintptr_t address = 0;  // not known on this platform: reported as 0
};

// The program's own failures give their kind's name; running out of memory is the
// platform library's EOutOfMemory; any other C++ exception gives its type's name;
// anything else is an "Exception" without message.
FailureDescription DescribeFailure(std::exception_ptr failure);

// The message of a failure in the program's words: a failure's own message, or "Out
// of memory" when memory ran out (the library's own words are a type name).
std::string FailureMessage(const std::exception& failure);

}  // namespace tovrin
