// What one playback of a metafile may cost. A picture is played at every repaint, and
// a small file can ask for any amount of work: a few kilobytes of run-length bitmap
// decode to 64 MB of pixels, a few megabytes of points draw for minutes. Two meters,
// each with its limit:
//  - pixels the playback makes: bitmaps and pattern brushes decoded, the parts of
//    bitmaps copied to be drawn, the patterns copied to fill with;
//  - steps: one per record, one per item a record lists (point, character, region
//    rectangle), and the drawing the canvas is asked for (MeteredCanvas.h).
// A picture is tried once when it is loaded; one that passes a limit there is not
// valid, so a picture that was shown never fails later.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/metafile/MetafileRecords.h"

namespace tovrin::metafile {

struct PlaybackCost {
    std::uint64_t pixels = 0;
    std::uint64_t steps = 0;
};

// A skin picture is seen in a window of 629 x 480 pixels (302,000). Pixels: 2^24, the
// bitmap reader's own cap for one picture (4096 x 4096, 64 MB as RGBA), 55 times the
// whole window: room for a photograph of 8 megapixels decoded and drawn once. Steps:
// 2^19. The dearest step, text drawn a character at a time (17 steps a character),
// takes about a microsecond here, so no picture costs much more than half a second a
// repaint; real drawings take a few thousand (the sample skin's metafile 1,541, a
// LibreOffice drawing about 2,000), under half a percent of the limit.
inline constexpr PlaybackCost kPlaybackLimits{std::uint64_t{1} << 24, std::uint64_t{1} << 19};

// A charge that passes a limit; the playback ends at that record.
struct OverBudget {};
inline constexpr char kOverBudget[] = "drawing it costs more than a picture may";

// Told by its words: a literal's address differs from one part of the program to
// another where the linker does not merge them (Windows).
inline bool IsOverBudget(const PlaybackFault& fault) { return std::string_view(fault.reason) == kOverBudget; }

class PlaybackBudget {
public:
    explicit PlaybackBudget(PlaybackCost limits = kPlaybackLimits) : limits_(limits) {}

    // Each throws OverBudget, spending nothing, when the charge would pass its limit.
    void chargePixels(std::uint64_t pixels) { Charge(spent_.pixels, limits_.pixels, pixels); }
    void chargeSteps(std::uint64_t steps) { Charge(spent_.steps, limits_.steps, steps); }

    const PlaybackCost& spent() const { return spent_; }

private:
    static void Charge(std::uint64_t& spent, std::uint64_t limit, std::uint64_t amount) {
        if (amount > limit - spent) throw OverBudget{};
        spent += amount;
    }

    PlaybackCost limits_;
    PlaybackCost spent_;
};

}  // namespace tovrin::metafile
