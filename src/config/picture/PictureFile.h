// Which reader a picture path asks for, and reading a picture file whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovrin::picture {

// The text after the last "." that stands after the last "\", "/" or ":"; empty when
// there is no such "." or nothing follows it.
std::string PictureExtension(const std::string& path);

// The absolute form of a composed path, as the system writes it: on Linux "\" as "/",
// relative paths taken from the current folder, and "." and ".." steps resolved
// without asking the file system; on Windows the system's own full path name.
std::string NormalisedFullPath(const std::string& composed);

// The whole content of the file a composed path names. Throws EFOpenError ("Cannot
// open file "%s". %s") when it cannot be opened or is no regular file, EReadError
// when reading fails, and EInvalidGraphic with tooLargeMessage for a file over the
// size cap.
std::vector<std::uint8_t> ReadPictureFile(const std::string& composed, const std::string& tooLargeMessage);

}  // namespace tovrin::picture
