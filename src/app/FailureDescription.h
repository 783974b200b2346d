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

// The program's own failures give their kind's name; any other C++ exception its
// type's name; anything else is an "Exception" without message.
FailureDescription DescribeFailure(std::exception_ptr failure);

}  // namespace tovrin
