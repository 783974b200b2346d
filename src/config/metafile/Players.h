// Plays a parsed metafile's records onto a playback device.
#pragma once

#include <cstdint>
#include <optional>

#include "config/metafile/DeviceContext.h"
#include "config/metafile/MetafileBytes.h"
#include "config/metafile/MetafileRecords.h"

namespace tovrin::metafile {

// Each stops at the end record, or cleanly at the first record whose sizes,
// counts or offsets do not fit its bytes or that the budget cannot pay for, and then
// says which and why.
std::optional<PlaybackFault> PlayEnhancedRecords(const MetafileRecords& metafile, DeviceContext& dc);
std::optional<PlaybackFault> PlayWindowsRecords(const MetafileRecords& metafile, DeviceContext& dc);

// The loop both share: each record before the end record, played by play.
using RecordPlayer = void (*)(std::uint32_t type, const RecordBytes& bytes, DeviceContext& dc);
std::optional<PlaybackFault> PlayRecords(const MetafileRecords& metafile, std::uint32_t endType, RecordPlayer play,
                                         DeviceContext& dc);

}  // namespace tovrin::metafile
