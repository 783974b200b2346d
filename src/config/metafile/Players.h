// Plays a parsed metafile's records onto a playback device.
#pragma once

#include <optional>

#include "config/metafile/DeviceContext.h"
#include "config/metafile/MetafileRecords.h"

namespace tovrin::metafile {

// Each stops at the end record, or cleanly at the first record whose sizes,
// counts or offsets do not fit its bytes, and then says which and why.
std::optional<PlaybackFault> PlayEnhancedRecords(const MetafileRecords& metafile, DeviceContext& dc);
std::optional<PlaybackFault> PlayWindowsRecords(const MetafileRecords& metafile, DeviceContext& dc);

}  // namespace tovrin::metafile
