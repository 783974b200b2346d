// Reads an enhanced or placeable Windows metafile into a drawable picture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "config/Graphic.h"

namespace tovrin {

// The content decides the kind. Throws EReadError ("Stream read error") for an
// enhanced metafile shorter than its header says, EInvalidGraphic ("Metafile is not
// valid") for anything else that is not a metafile, and for one whose playback costs
// more than the budget of one (metafile/PlaybackBudget.h).
std::shared_ptr<const Graphic> ReadMetafile(std::span<const std::uint8_t> bytes);

}  // namespace tovrin
