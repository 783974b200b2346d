// The disc checker: reads a disc folder the way the program would and lists every
// problem, not only the first.
#pragma once

#include <string>

#include "check/Finding.h"

namespace tovrin::check {

CheckResult CheckDisc(const std::string& folder);

}  // namespace tovrin::check
