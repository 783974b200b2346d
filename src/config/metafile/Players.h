// Plays a parsed metafile's records onto a playback device.
#pragma once

#include "config/metafile/DeviceContext.h"
#include "config/metafile/MetafileRecords.h"

namespace tovrin::metafile {

// Each stops at the end record, or cleanly at the first record whose sizes,
// counts or offsets do not fit its bytes.
void PlayEnhancedRecords(const MetafileRecords& metafile, DeviceContext& dc);
void PlayWindowsRecords(const MetafileRecords& metafile, DeviceContext& dc);

}  // namespace tovrin::metafile
