// How the disc checker prints what it found: compiler-like lines, or JSON.
#pragma once

#include <ostream>
#include <string>

#include "check/Finding.h"

namespace tovrin::check {

// "file:line: error|warning: text" per finding (no ":line" for the whole file), then
// a summary line.
void WriteText(std::ostream& out, const CheckResult& result);

// The same as one JSON object.
void WriteJson(std::ostream& out, const std::string& folder, const CheckResult& result);

}  // namespace tovrin::check
