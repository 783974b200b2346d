// What starts a disc on each system: a program for Linux and one for Windows in the
// disc folder, and the program autorun.inf asks Windows to start.
#pragma once

#include <string>
#include <vector>

#include "check/Finding.h"

namespace tovrin::check {

// The disc's autorun.inf, found as Windows finds it (letter case ignored).
struct Autorun {
    std::string path;      // empty when the disc has none
    std::string relative;  // its name in the disc folder
    std::string open;      // the [autorun] open= value
    std::string label;     // the [autorun] label= value
};
Autorun ReadAutorun(const std::string& folder);

// The volume label a disc image gets for a label= value: ISO 9660 holds 32 bytes (Joliet
// shows the first 16 characters); without a label, the disc folder's own name.
std::string VolumeLabel(const std::string& label, const std::string& folder);

// Warnings: no program for Linux or for Windows in the disc folder, a Linux program
// without its execute bit, not made for x86-64 Linux or needing a newer glibc than
// 2.31, and an open= that names no Windows program on the disc.
void CheckDiscPrograms(const std::string& folder, const Autorun& autorun, std::vector<Finding>& findings);

}  // namespace tovrin::check
