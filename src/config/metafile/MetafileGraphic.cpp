// Draws a metafile picture: fits the picture's frame to its size at (x, y) and plays it.
#include "config/metafile/MetafileGraphic.h"

#include "config/metafile/MetafileConstants.h"
#include "config/metafile/Players.h"

namespace tovrin::metafile {

namespace {
// About 3.78 pixels per millimetre (96 per inch over 25.4 mm per inch), used for an axis whose
// reference-device size in the enhanced header is zero or negative.
constexpr double ScreenPixelsPerMm = 96 / 25.4;

// The transform that carries the span a..b onto start..start+length (b < a mirrors).
void FitAxis(double a, double b, double start, double length, double& scale, double& offset) {
    // Example: a = 0, b = 200, start = 10, length = 100 gives scale 0.5 and offset 10, so a lands
    // on 10 and b on 110.
    scale = length / (b - a);
    offset = scale > 0 ? start - a * scale : start + length - a * scale;
}
}  // namespace

// The transparency argument and any fault are dropped; this only draws, under the drawing limits
// of play().
void MetafileGraphic::draw(platform::Canvas& canvas, int x, int y, Transparency) const { play(canvas, x, y); }

std::optional<PlaybackFault> MetafileGraphic::play(platform::Canvas& canvas, int x, int y, PlaybackCost* spent) const {
    // Drawing gets twice the trial's pixel and step limits, so a picture that passed its trial has
    // room to spare.
    return run(&canvas, {2 * kPlaybackLimits.pixels, 2 * kPlaybackLimits.steps}, x, y, spent);
}

std::optional<PlaybackFault> MetafileGraphic::trial(PlaybackCost* spent) const {
    // With no canvas and the plain limits, the result says whether the records play within
    // kPlaybackLimits without drawing anything.
    return run(nullptr, kPlaybackLimits, 0, 0, spent);
}

std::optional<PlaybackFault> MetafileGraphic::run(platform::Canvas* canvas, PlaybackCost limits, int x, int y,
                                                  PlaybackCost* spent) const {
    // Each run gets a fresh budget, and what it spent is reported even when playback stopped early
    // with a fault.
    PlaybackBudget budget(limits);
    auto fault = playWithin(canvas, budget, x, y);
    if (spent) *spent = budget.spent();
    return fault;
}

std::optional<PlaybackFault> MetafileGraphic::playWithin(platform::Canvas* canvas, PlaybackBudget& budget, int x,
                                                         int y) const {
    // A picture with no width or height draws nothing and reports no fault.
    if (size_.width <= 0 || size_.height <= 0) return std::nullopt;
    platform::Matrix base;
    double ppmmX, ppmmY;
    if (records_.kind == MetafileKind::Enhanced) {
        const EnhancedHeader& h = records_.enhanced;
        // The reference device's resolution turns the frame (0.01 mm) into its pixels.
        ppmmX = h.deviceWidth > 0 && h.deviceWidthMm > 0 ? static_cast<double>(h.deviceWidth) / h.deviceWidthMm
                                                         : ScreenPixelsPerMm;
        ppmmY = h.deviceHeight > 0 && h.deviceHeightMm > 0 ? static_cast<double>(h.deviceHeight) / h.deviceHeightMm
                                                           : ScreenPixelsPerMm;
        // The frame is in 0.01 mm: divide by 100 for millimetres, then multiply by pixels per
        // millimetre; e.g. a frame right of 21000 at 3.78 px/mm is about 794 pixels.
        double l = h.frame.left / 100.0 * ppmmX, r = h.frame.right / 100.0 * ppmmX;
        double t = h.frame.top / 100.0 * ppmmY, b = h.frame.bottom / 100.0 * ppmmY;
        // A frame with no width or height has nothing to scale onto, so nothing plays and no fault
        // is reported.
        if (l == r || t == b) return std::nullopt;
        FitAxis(l, r, x, size_.width, base.xx, base.x0);
        FitAxis(t, b, y, size_.height, base.yy, base.y0);
    } else {
        const PlaceableHeader& h = records_.placeable;
        if (h.box.left == h.box.right || h.box.top == h.box.bottom) return std::nullopt;
        // The box is in metafile units with h.inch of them per inch; e.g. 1440 per inch is about
        // 56.7 per millimetre.
        ppmmX = ppmmY = h.inch / 25.4;
        FitAxis(h.box.left, h.box.right, x, size_.width, base.xx, base.x0);
        FitAxis(h.box.top, h.box.bottom, y, size_.height, base.yy, base.y0);
    }
    // Every record plays through base, which maps the frame or box onto the picture's place on the
    // canvas.
    DeviceContext dc(canvas, budget, base, ppmmX, ppmmY);
    if (records_.kind == MetafileKind::Enhanced) {
        return PlayEnhancedRecords(records_, dc);
    } else {
        // A placeable metafile's logical space starts as its bounding box, mapped
        // onto the picture; its own window settings remap into that box.
        const PlaceableHeader& h = records_.placeable;
        dc.setMapMode(map::Anisotropic);
        // Window and viewport start as the same box, so logical coordinates pass through unchanged
        // to base.
        dc.setWindowOrg(h.box.left, h.box.top);
        dc.setViewportOrg(h.box.left, h.box.top);
        dc.setWindowExt(h.box.right - h.box.left, h.box.bottom - h.box.top);
        dc.setViewportExt(h.box.right - h.box.left, h.box.bottom - h.box.top);
        return PlayWindowsRecords(records_, dc);
    }
}

}  // namespace tovrin::metafile
