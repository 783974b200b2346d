// One problem the disc checker found, and what a whole check found.
#pragma once

#include <string>
#include <vector>

namespace tovrin::check {

enum class Severity { Error, Warning };

struct Finding {
    std::string file;  // relative to the disc folder
    int line = 0;      // from 1; 0 when the finding is about the whole file
    Severity severity = Severity::Warning;
    std::string text;
    // For a value the set-up rejects: where it stands and the error box's exact text.
    std::string section;
    std::string key;
    std::string boxText;
    std::string reason;  // the picture reader's own reason, when it gives one
};

struct CheckResult {
    bool folderReadable = true;
    std::string folderError;        // why the folder could not be read
    std::vector<Finding> findings;  // sorted by file and line

    int Count(Severity severity) const;
    // 0: the disc starts without an error box; 1: it would show one; 2: no folder.
    int ExitStatus() const;
};

}  // namespace tovrin::check
