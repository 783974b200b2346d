// A disc image of a disc folder: ISO 9660 with Joliet (Windows' long names) and Rock
// Ridge (exact names and modes, execute bits included, on Linux), written by libisofs.
#pragma once

#include <string>

namespace tovrin::check {

// Writes the folder's whole tree to outPath (leaving out outPath itself when it lies
// inside the folder). Empty on success, else why not; nothing is left at outPath then.
// Where the system has no image writer, says so and writes nothing.
std::string WriteDiscImage(const std::string& folder, const std::string& outPath, const std::string& volumeLabel);

}  // namespace tovrin::check
