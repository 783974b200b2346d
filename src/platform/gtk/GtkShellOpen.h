// The shell's open operation on Linux: start an executable file, else hand the file or
// web address to the desktop's default application. Never a shell, never split.
#pragma once

#include <string>

namespace tovrin::platform::gtk {

void ShellOpen(const std::string& target);

}  // namespace tovrin::platform::gtk
