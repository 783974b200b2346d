// The address the page view loads for a local path.
#pragma once

#include <string>

namespace tovrin::platform::gtk {

// The file URI for a local path, every byte of it taken as part of the name; a
// relative path is taken from the current folder. Empty when no URI can be made.
std::string fileUriFor(const std::string& path);

}  // namespace tovrin::platform::gtk
