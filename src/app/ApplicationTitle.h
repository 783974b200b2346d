// The application title: derived from the executable's file name.
#pragma once

#include <string>

namespace tovrin {

// The file name without its folder, ended before its first full stop, every
// character after the first lower-cased: "/disc/AUTORUN.EXE" gives "Autorun".
std::string ApplicationTitle(const std::string& executablePath);

}  // namespace tovrin
