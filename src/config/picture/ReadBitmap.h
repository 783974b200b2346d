// Reads a Windows bitmap file into a drawable picture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "config/Graphic.h"

namespace tovrin::picture {

// A file of length 0 gives no picture (nullptr). Throws EReadError ("Stream read
// error") for a file shorter than the 14-byte file header, EInvalidGraphic ("Bitmap
// image is not valid") for anything else that cannot be used.
std::shared_ptr<const Graphic> ReadBitmap(std::span<const std::uint8_t> bytes);

}  // namespace tovrin::picture
