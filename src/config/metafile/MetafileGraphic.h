// A parsed metafile as a picture: its size in pixels and a draw that plays its records.
#pragma once

#include <optional>

#include "config/Graphic.h"
#include "config/metafile/MetafileRecords.h"

namespace tovrin::metafile {

class MetafileGraphic final : public Graphic {
public:
    MetafileGraphic(MetafileRecords records, platform::Size size) : records_(std::move(records)), size_(size) {}

    platform::Size size() const override { return size_; }
    // Plays the records scaled so the picture fills size() at (x, y); a transparent
    // box changes nothing, since a metafile only ever draws what it draws.
    void draw(platform::Canvas& canvas, int x, int y, Transparency transparency) const override;
    // The same drawing; says where and why it stopped early, if it did.
    std::optional<PlaybackFault> play(platform::Canvas& canvas, int x, int y) const;

    const MetafileRecords& records() const { return records_; }

private:
    MetafileRecords records_;
    platform::Size size_;
};

}  // namespace tovrin::metafile
