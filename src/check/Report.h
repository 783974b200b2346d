// How the disc checker prints what it found: compiler-like lines, or JSON.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "check/Finding.h"

namespace tovrin::check {

// What became of the disc image a check was asked to write.
struct ImageOutcome {
    std::string path;
    bool written = false;
    std::string label;  // the volume label it was given
    std::string why;    // why it was not written
};

// "file:line: error|warning: text" per finding (no ":line" for the whole file), then
// a summary line.
void WriteText(std::ostream& out, const CheckResult& result);

// The same as one JSON object, with the exit status and, when asked for, the image.
void WriteJson(std::ostream& out, const std::string& folder, const CheckResult& result, int exitStatus,
               const std::optional<ImageOutcome>& image = std::nullopt);

// A JSON object for a check that could not be made (exit status 2): the folder cannot
// be read, or the command line is wrong.
void WriteJsonFailure(std::ostream& out, const std::string& folder, const std::string& error);

}  // namespace tovrin::check
