// The application title: derived once from the executable's file name.
#pragma once

#include <string>

namespace tovrin {

// The executable's file name without its folder and without everything from its first
// full stop on, every character but the first lower-cased: "/disc/AUTORUN" gives
// "Autorun", "/d/menu.setup" gives "menu". Paths longer than 255 bytes are cut first.
std::string ApplicationTitle(const std::string& exePath);

// The title of a run: the executable's; with a disc folder opened, followed by " - "
// and that folder, so that each disc has an instance (and a marker) of its own, and
// the same folder, however it was named, only one.
std::string ApplicationTitle(const std::string& exePath, std::string folder);

}  // namespace tovrin
