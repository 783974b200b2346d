// The X display a display name reaches, in one spelling: the instance marker is one
// per display, however the user's DISPLAY happens to write it.
#pragma once

#include <string>

namespace tovrin::platform {

// "host:N" for a display name that X's connection library takes, read as it reads
// it: the screen number does not count, the display number is a plain decimal
// (":01" and ": 1" are ":1"), and the local server ("unix:1", "unix/:1") has no
// host. A name of any other form stays as it is.
std::string NormalisedDisplay(const std::string& display);

}  // namespace tovrin::platform
