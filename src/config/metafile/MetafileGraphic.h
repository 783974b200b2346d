// A parsed metafile as a picture: its size in pixels and a draw that plays its records.
#pragma once

#include <optional>

#include "config/Graphic.h"
#include "config/metafile/MetafileRecords.h"
#include "config/metafile/PlaybackBudget.h"

namespace tovrin::metafile {

class MetafileGraphic final : public Graphic {
public:
    MetafileGraphic(MetafileRecords records, platform::Size size) : records_(std::move(records)), size_(size) {}

    platform::Size size() const override { return size_; }
    // Plays the records scaled so the picture fills size() at (x, y); a transparent
    // box changes nothing, since a metafile only ever draws what it draws.
    void draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const override;
    // The same drawing; says where and why it stopped early, if it did, and what it spent.
    std::optional<PlaybackFault> play(platform::Canvas& canvas, int x, int y, PlaybackCost* spent = nullptr) const;
    // The same playback without drawing, within the budget of one (kOverBudget when it
    // passes it). A drawing of the picture spends no more than its trial (the trial
    // takes text at its largest), so a picture that passes here is never stopped by the
    // budget when it is drawn: the drawing's ceiling of twice the budget is only a guard.
    std::optional<PlaybackFault> trial(PlaybackCost* spent = nullptr) const;

    const MetafileRecords& records() const { return records_; }

private:
    std::optional<PlaybackFault> run(platform::Canvas* canvas, PlaybackCost limits, int x, int y,
                                     PlaybackCost* spent) const;
    std::optional<PlaybackFault> playWithin(platform::Canvas* canvas, PlaybackBudget& budget, int x, int y) const;

    MetafileRecords records_;
    platform::Size size_;
};

}  // namespace tovrin::metafile
