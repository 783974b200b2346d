// Charges each drawing call its cost, then passes it on.
#include "config/metafile/MeteredCanvas.h"

#include <algorithm>
#include <cmath>

#include "config/Utf8.h"

namespace tovrin::metafile {

namespace {

using platform::Path;
using platform::PointF;

// One step per 1024 square units: a full 2048 by 2048 area costs 4096 steps.
constexpr double kAreaPerStep = 1024;
// Nothing longer or larger than this shows on any window of the program; the canvas
// cuts the rest away before it costs anything.
constexpr double kMaxLength = 2048;
constexpr double kMaxArea = kMaxLength * kMaxLength;
constexpr std::uint64_t kTextSteps = 8, kCharacterSteps = 4;
// The height taken for a font of the system's default height (0).
constexpr double kDefaultFontHeight = 16;

// A length or area, capped; NaN counts as the cap.
double Capped(double value, double cap) { return value < cap ? value : cap; }

// Example: 100 by 50 is 5000 square units, about 4.88 steps; callers truncate that to 4 and add 1
// for the call.
double AreaSteps(double width, double height) {
    return Capped(std::fabs(width) * std::fabs(height), kMaxArea) / kAreaPerStep;
}

// Segments, their lengths and, for a stroke of that width, the band they sweep; for a
// fill, the box the path covers.
std::uint64_t PathSteps(const Path& path, double strokeWidth, bool fill) {
    // One step for the call; band adds up each segment's horizontal plus vertical travel, each hop
    // capped at kMaxLength.
    double steps = 1, band = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    PointF at{};
    auto reach = [&](PointF p) {
        band += Capped(std::fabs(p.x - at.x) + std::fabs(p.y - at.y), kMaxLength);
        at = p;
    };
    for (const Path::Segment& s : path.segments) {
        // A curve carries two control points and its end, a close none and the rest one; hops
        // through the control points count as length.
        const int points = s.op == Path::Op::CurveTo ? 3 : s.op == Path::Op::Close ? 0 : 1;
        const double before = band;
        for (int i = 0; i < points; ++i) {
            if (s.op == Path::Op::MoveTo) at = s.p[i];
            else reach(s.p[i]);
            // The first point seeds the box, so the box is not stretched to reach the origin.
            if (!any) left = right = s.p[i].x, top = bottom = s.p[i].y;
            left = std::min(left, s.p[i].x), right = std::max(right, s.p[i].x);
            top = std::min(top, s.p[i].y), bottom = std::max(bottom, s.p[i].y);
            any = true;
        }
        const double length = band - before;
        // Each segment costs 1 plus its length, plus the band it sweeps when the pen is wider than
        // 1: a length-100 hop at width 10 adds 1 + 100 + 1000/1024.
        steps += 1 + length + (strokeWidth > 1 ? AreaSteps(length, Capped(strokeWidth, kMaxLength)) : 0);
    }
    // A fill adds its bounding box's area; a path with no points adds nothing.
    if (fill && any) steps += AreaSteps(right - left, bottom - top);
    // The cap keeps the conversion to an unsigned 64-bit count defined for huge totals, and NaN
    // also becomes the cap.
    return static_cast<std::uint64_t>(Capped(steps, 1e18));
}

double FontHeight(const platform::FontSpec& font) {
    // A height of 0 costs as 16; negative (character) and positive (cell) heights count by their
    // size.
    return font.height == 0 ? kDefaultFontHeight : Capped(std::fabs(static_cast<double>(font.height)), kMaxLength);
}

std::uint64_t TextSteps(const std::string& text, const platform::FontSpec& font) {
    const std::size_t chars = utf8::CountChars(text);
    const double height = FontHeight(font);
    // Example: 10 characters at height 20 cost 8 + 40 + 4000/1024, which truncates to 51 steps.
    return kTextSteps + chars * kCharacterSteps +
           static_cast<std::uint64_t>(Capped(chars * height * height, kMaxArea) / kAreaPerStep);
}

}  // namespace

// Every save still open when metering ends is restored on the target, so its state is left
// balanced.
MeteredCanvas::~MeteredCanvas() {
    if (target_)
        for (; saved_ > 0; --saved_) target_->restore();
}

void MeteredCanvas::save() {
    budget_.chargeSteps(1);
    ++saved_;
    if (target_) target_->save();
}

void MeteredCanvas::restore() {
    // Restores with no matching save here are dropped, so the target is never popped below where
    // this canvas found it; restores cost nothing.
    if (saved_ == 0) return;
    --saved_;
    if (target_) target_->restore();
}

void MeteredCanvas::transform(const platform::Matrix& m) {
    budget_.chargeSteps(1);
    if (target_) target_->transform(m);
}

void MeteredCanvas::clipRect(double x, double y, double w, double h) {
    budget_.chargeSteps(1 + static_cast<std::uint64_t>(AreaSteps(w, h)));
    if (target_) target_->clipRect(x, y, w, h);
}

void MeteredCanvas::clipPath(const Path& path, platform::FillRule rule) {
    budget_.chargeSteps(PathSteps(path, 0, true));
    if (target_) target_->clipPath(path, rule);
}

void MeteredCanvas::fillRect(const platform::Rect& r, platform::Rgba color) {
    budget_.chargeSteps(1 + static_cast<std::uint64_t>(AreaSteps(r.width, r.height)));
    if (target_) target_->fillRect(r, color);
}

void MeteredCanvas::drawRaster(const platform::Raster& raster, int x, int y) {
    budget_.chargeSteps(1 + static_cast<std::uint64_t>(AreaSteps(raster.width, raster.height)));
    if (target_) target_->drawRaster(raster, x, y);
}

void MeteredCanvas::drawRasterScaled(const platform::Raster& raster, double x, double y, double w, double h) {
    budget_.chargeSteps(1 + static_cast<std::uint64_t>(AreaSteps(w, h)));
    if (target_) target_->drawRasterScaled(raster, x, y, w, h);
}

void MeteredCanvas::fillPath(const Path& path, platform::FillRule rule, const platform::Brush& brush) {
    budget_.chargeSteps(PathSteps(path, 0, true));
    if (target_) target_->fillPath(path, rule, brush);
}

void MeteredCanvas::strokePath(const Path& path, const platform::Pen& pen) {
    budget_.chargeSteps(PathSteps(path, pen.width, false));
    if (target_) target_->strokePath(path, pen);
}

void MeteredCanvas::drawText(double x, double y, const std::string& text, const platform::FontSpec& font,
                             platform::Rgba color) {
    budget_.chargeSteps(TextSteps(text, font));
    if (target_) target_->drawText(x, y, text, font, color);
}

platform::TextMetrics MeteredCanvas::measureText(const std::string& text, const platform::FontSpec& font) {
    const std::size_t chars = utf8::CountChars(text);
    // Measuring charges per character but not for glyph area.
    budget_.chargeSteps(1 + chars * kCharacterSteps);
    if (target_) return target_->measureText(text, font);
    // Larger than any font draws it: a box filled behind the text costs no more when drawn.
    const double height = FontHeight(font);
    // Example: 5 characters at the default height 16 measure 160 wide.
    return {static_cast<double>(chars) * 2 * height, height, height};
}

}  // namespace tovrin::metafile
