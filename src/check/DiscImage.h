// A disc image of a disc folder: ISO 9660 with Joliet (Windows' long names) and Rock
// Ridge (exact names and modes, execute bits included, on Linux), written by libisofs.
#pragma once

#include <string>

namespace tovrin::check {

// The volume label the image gets for a label= value: ISO 9660 holds 32 bytes (Joliet
// shows the first 16 characters); without a label, the disc folder's own name.
std::string VolumeLabel(const std::string& label, const std::string& folder);

// Writes the folder's whole tree to outPath (leaving out outPath itself when it lies
// inside the folder). Empty on success, else why not; nothing is left at outPath then.
std::string WriteDiscImage(const std::string& folder, const std::string& outPath, const std::string& volumeLabel);

}  // namespace tovrin::check
