// Starting a program on its own: in its own session and working folder, with default
// actions for the signals the toolkit handles, an empty signal mask, the environment
// given, and only standard input, output and error of this process's descriptors.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tovrin::platform::gtk {

// How the descriptors above 2 are closed in the started program. Automatic: by the C
// library's spawn where it offers that (glibc 2.34 and later), else by a child of ours
// before it runs the program. The program takes the same either way; the choice is
// open so both ways can be run on one system.
enum class DescriptorClosing { Automatic, InChild };

struct StartedProgram {
    int error = 0;  // 0, or the errno of the start (ENOEXEC, EACCES, ENOENT, ...)
    pid_t pid = -1;
};

// Starts path with no arguments in folder. The caller reaps the process.
StartedProgram StartProgram(const std::string& path, const std::string& folder,
                            const std::vector<std::string>& environment,
                            DescriptorClosing closing = DescriptorClosing::Automatic);

}  // namespace tovrin::platform::gtk
