// Reads a Windows icon file: the one image of it that best suits a 32 x 32 slot.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "config/Graphic.h"

namespace tovrin::picture {

// Throws EReadError ("Stream read error") for a file shorter than its 6-byte header,
// EInvalidGraphic ("Icon image is not valid") for a type above 1 (a cursor) and for
// any directory or image that cannot be used.
std::shared_ptr<const Graphic> ReadIcon(std::span<const std::uint8_t> bytes);

}  // namespace tovrin::picture
