// The error of a file that cannot be opened, as every reader of the program words it.
#pragma once

#include <string>

namespace tovrin {

// Throws EFOpenError "Cannot open file "%s". %s": the full path as the system
// normalises it, and the system's own words for the failure.
[[noreturn]] void ThrowOpenError(const std::string& composed, const std::string& reason);

}  // namespace tovrin
