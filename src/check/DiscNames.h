// How the Linux program finds a configured path on the disc, told on any system.
#pragma once

#include <string>

#include "config/Paths.h"

namespace tovrin::check {

// ResolvePathTelling of the value composed with the disc folder. Where the system's file
// names ignore case (Windows), each part is looked up by its exact name in its folder's
// listing instead, so that the checker still tells what only ignoring case finds: the
// answer names the entries as the disc has them, with "/" between them as the Linux
// program has it. A value that steps out with ".." or
// names nothing is answered as written.
ResolvedPath ResolveOnDisc(const std::string& folder, const std::string& value);

}  // namespace tovrin::check
