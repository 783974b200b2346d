// The playback loop of both metafile kinds.
#include "config/metafile/Players.h"

namespace tovrin::metafile {

std::optional<PlaybackFault> PlayRecords(const MetafileRecords& metafile, std::uint32_t endType, RecordPlayer play,
                                         DeviceContext& dc) {
    for (std::size_t i = 0; i < metafile.records.size(); ++i) {
        const RecordRef& ref = metafile.records[i];
        if (ref.type == endType) break;
        try {
            dc.budget().chargeSteps(1);
            play(ref.type, RecordBytes(metafile.bytesOf(ref)), dc);
        } catch (const RecordFault& fault) {
            // A record that does not fit its bytes ends the picture where it stands.
            return PlaybackFault{i, fault.reason};
        } catch (const OverBudget&) {
            return PlaybackFault{i, kOverBudget};
        }
    }
    return std::nullopt;
}

}  // namespace tovrin::metafile
