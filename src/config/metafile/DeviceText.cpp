// Playback device: text at its reference point, in the selected font, aligned as
// the text alignment says, with optional per-character advances and a background.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/metafile/DeviceContext.h"
#include "config/metafile/MetafileConstants.h"

namespace tovrin::metafile {

namespace {
constexpr double Pi = std::numbers::pi;

// The selected font at the height the transform gives it, turned by its escapement
// and by a rotating world transform.
platform::FontSpec CanvasFont(const FontObject& f, const Matrix& m, const Matrix& world) {
    // The font height is scaled by the length of the transformed y axis.
    double scaleY = std::hypot(m.xy, m.yy);
    platform::FontSpec font;
    font.face = f.face.empty() ? "System" : f.face;
    // Clamping keeps the height within int range before rounding. A height that rounds to zero
    // keeps its sign as 1 or −1: for example, −3 at a scale of 0.1 gives −0.3, which rounds to 0,
    // and so becomes −1.
    font.height = static_cast<int>(std::lround(std::clamp(f.height * scaleY, -100000.0, 100000.0)));
    if (font.height == 0 && f.height != 0) font.height = f.height < 0 ? -1 : 1;
    font.weight = f.weight == 0 ? 400 : f.weight;
    font.italic = f.italic;
    font.underline = f.underline;
    font.strikeOut = f.strikeOut;
    // Escapement is counted in tenths of a degree.
    double angle = f.escapement / 10.0;
    // Only a rotating or shearing world transform adds the turn of the transformed x axis. yx is
    // negated because canvas y points down.
    if (world.yx != 0 || world.xy != 0) angle += std::atan2(-m.yx, m.xx) * 180 / Pi;
    font.escapementDeg = angle;
    return font;
}

// How far the alignment moves the start from the reference point: back along the
// text (x) and down across it (y).
PointF AlignmentShift(std::uint32_t textAlign, double width, const platform::TextMetrics& metrics) {
    PointF shift;
    // Right alignment moves the start back by the whole width, and centre alignment by half of it.
    switch (textAlign & align::HorizontalMask) {
        case align::Right: shift.x = width; break;
        case align::Center: shift.x = width / 2; break;
        default: break;
    }
    switch (textAlign & align::VerticalMask) {
        case align::Baseline: break;
        case align::Bottom: shift.y = -metrics.descent; break;
        // Bottom alignment lifts the start by the descent. Any vertical alignment other than
        // baseline or bottom lowers it by the ascent.
        default: shift.y = metrics.ascent; break;
    }
    return shift;
}
}  // namespace

// Where a text lies on the canvas: from its start (the aligned reference point)
// along its line and down across it, this wide.
struct DeviceContext::TextPlace {
    PointF start, along, down;
    double width = 0;
    platform::TextMetrics metrics;
    // u runs along the text line and v runs across it, both in canvas pixels from the start.
    PointF at(double u, double v) const {
        return {start.x + along.x * u + down.x * v, start.y + along.y * u + down.y * v};
    }
};

// Unlike boxFrame, this rounds the corners with no one-pixel pull-in at the right or bottom.
Path DeviceContext::canvasBox(const Box& logical) const {
    PointF a = toCanvasExact({logical.left, logical.top}), b = toCanvasExact({logical.right, logical.bottom});
    return BoxPath(std::round(a.x), std::round(a.y), std::round(b.x), std::round(b.y));
}

void DeviceContext::textOut(const TextRun& run) {
    if (inPath_) return;
    applyClip();
    const Matrix m = matrix();
    // The length of the transformed x axis turns logical advances into canvas pixels.
    double scaleX = std::hypot(m.xx, m.yx);
    platform::FontSpec font = CanvasFont(state_.font, m, state_.world);

    std::string text;
    for (const auto& c : run.chars) text += c;
    TextPlace place;
    place.metrics = canvas_.measureText(text, font);
    place.width = place.metrics.width;
    std::vector<double> advances;
    // Given advances replace the measured width with their sum.
    if (!run.advances.empty()) {
        place.width = 0;
        for (double a : run.advances) {
            advances.push_back(a * scaleX);
            place.width += a * scaleX;
        }
    }

    // With update-current-position set, the text starts at the current position instead of the
    // reference point, and moves that position on afterwards.
    const bool moves = state_.textAlign & align::UpdateCurrentPosition;
    PointF origin = toCanvasExact(moves ? state_.current : run.reference);
    double th = font.escapementDeg * Pi / 180;
    // These are unit vectors along and across the text. Because y points down, a positive
    // escapement turns the text counter-clockwise on screen.
    place.along = {std::cos(th), -std::sin(th)};
    place.down = {std::sin(th), std::cos(th)};
    PointF shift = AlignmentShift(state_.textAlign, place.width, place.metrics);
    // The origin is rounded before the alignment shift, so the shift itself can stay fractional.
    origin = {std::round(origin.x), std::round(origin.y)};
    place.start = {origin.x - place.along.x * shift.x + place.down.x * shift.y,
                   origin.y - place.along.y * shift.x + place.down.y * shift.y};
    // Text whose start is beyond the canvas scale, or whose width is not finite, draws nothing and
    // leaves the current position unchanged.
    if (!OnCanvasScale(place.start) || !std::isfinite(place.width)) return;

    fillTextBackground(run, place, !text.empty());
    drawTextRun(run, text, font, advances, place);

    // Only x advances, by the width taken back to logical units, even when the text is turned.
    if (moves) state_.current.x += scaleX > 0 ? place.width / scaleX : 0;
}

void DeviceContext::fillTextBackground(const TextRun& run, const TextPlace& place, bool anyText) {
    platform::Brush background;
    background.color = state_.backgroundColor;
    // The opaque option fills its rectangle whatever the background mode, even when there is no
    // text.
    if (run.rect && (run.options & eto::Opaque)) {
        canvas_.fillPath(canvasBox(*run.rect), platform::FillRule::Winding, background);
    } else if (state_.opaqueBackground && anyText) {
        // The text's own box, turned with it.
        const double ascent = place.metrics.ascent, descent = place.metrics.descent;
        // The box spans from the ascent before the start line to the descent after it, along the
        // whole width.
        PointF c0 = place.at(0, -ascent), c1 = place.at(place.width, -ascent), c2 = place.at(place.width, descent),
               c3 = place.at(0, descent);
        Path box;
        box.moveTo(c0.x, c0.y);
        box.lineTo(c1.x, c1.y);
        box.lineTo(c2.x, c2.y);
        box.lineTo(c3.x, c3.y);
        box.close();
        canvas_.fillPath(box, platform::FillRule::Winding, background);
    }
}

void DeviceContext::drawTextRun(const TextRun& run, const std::string& text, const platform::FontSpec& font,
                                const std::vector<double>& advances, const TextPlace& place) {
    // The canvas state is saved and restored around the clip, so it affects only this text. It
    // narrows the device clip already applied.
    bool clipped = run.rect && (run.options & eto::Clipped);
    if (clipped) {
        Path clip = canvasBox(*run.rect);
        canvas_.save();
        canvas_.clipPath(clip, platform::FillRule::Winding);
    }
    // Without advances, the whole string is drawn in one call. With them, each character is drawn
    // at its running offset along the line, and off-scale characters are skipped one by one.
    if (advances.empty()) {
        canvas_.drawText(place.start.x, place.start.y, text, font, state_.textColor);
    } else {
        double at = 0;
        for (std::size_t i = 0; i < run.chars.size(); ++i) {
            PointF p{place.start.x + place.along.x * at, place.start.y + place.along.y * at};
            if (OnCanvasScale(p)) canvas_.drawText(p.x, p.y, run.chars[i], font, state_.textColor);
            if (i < advances.size()) at += advances[i];
        }
    }
    if (clipped) canvas_.restore();
}

}  // namespace tovrin::metafile
