// Playback device: the clip, kept as steps that each narrow the ones before, and
// applied to the canvas only when something is drawn.
#include <cmath>

#include "config/metafile/DeviceContext.h"

namespace tovrin::metafile {

namespace {

constexpr int MaxClipSteps = 32;
// Far enough out to cover any canvas; excluded areas are cut from this box.
constexpr double FarAway = 4.0e6;

Path Translated(const Path& path, double dx, double dy) {
    Path out = path;
    for (auto& s : out.segments)
        for (auto& p : s.p) {
            p.x += dx;
            p.y += dy;
        }
    return out;
}

std::shared_ptr<const ClipStep> TranslatedClip(const std::shared_ptr<const ClipStep>& step, double dx, double dy) {
    if (!step) return nullptr;
    auto copy = std::make_shared<ClipStep>(*step);
    copy->before = TranslatedClip(step->before, dx, dy);
    copy->path = Translated(step->path, dx, dy);
    return copy;
}
}  // namespace

void DeviceContext::narrowClip(std::shared_ptr<ClipStep> step) {
    if (state_.clip && state_.clip->depth >= MaxClipSteps) return;  // absurdly deep: later cuts are dropped
    step->before = state_.clip;
    step->depth = state_.clip ? state_.clip->depth + 1 : 1;
    state_.clip = std::move(step);
}

void DeviceContext::intersectClipRect(const Box& box) {
    // Clip rectangles cover whole pixels: left and top inside, right and bottom outside.
    auto step = std::make_shared<ClipStep>();
    step->path = canvasBox(box);
    narrowClip(step);
}

void DeviceContext::excludeClipRect(const Box& box) {
    auto step = std::make_shared<ClipStep>();
    step->path = canvasBox(box);
    step->exclude = true;
    narrowClip(step);
}

void DeviceContext::combineClip(const Path& path, platform::FillRule rule, ClipMode mode) {
    auto step = std::make_shared<ClipStep>();
    step->path = path;
    step->rule = rule;
    switch (mode) {
        case ClipMode::Copy:
            state_.clip = nullptr;
            narrowClip(step);
            break;
        case ClipMode::And: narrowClip(step); break;
        case ClipMode::Diff:
            step->exclude = true;
            narrowClip(step);
            break;
        case ClipMode::Or:
        case ClipMode::Xor:
            // The canvas can only narrow its clip. A union with a clip that is one
            // plain area is still one area; otherwise the clip is kept as it is.
            if (state_.clip && !state_.clip->before && !state_.clip->exclude) {
                step->path.segments.insert(step->path.segments.begin(), state_.clip->path.segments.begin(),
                                           state_.clip->path.segments.end());
                step->rule = mode == ClipMode::Or ? platform::FillRule::Winding : platform::FillRule::EvenOdd;
                state_.clip = nullptr;
                narrowClip(step);
            }
            break;
    }
}

void DeviceContext::resetClip() { state_.clip = nullptr; }

void DeviceContext::offsetClip(double dx, double dy) {
    PointF o = toCanvasExact({0, 0}), d = toCanvasExact({dx, dy});
    state_.clip = TranslatedClip(state_.clip, std::round(d.x - o.x), std::round(d.y - o.y));
}

Path DeviceContext::regionPath(const RegionObject& region, bool fromReference) const {
    Path p;
    Matrix m = fromReference ? base_ : matrix();
    for (const auto& b : region.boxes) {
        double l = b.left, t = b.top, r = b.right, bt = b.bottom;
        m.apply(l, t);
        m.apply(r, bt);
        Path rect = BoxPath(std::round(std::min(l, r)), std::round(std::min(t, bt)), std::round(std::max(l, r)),
                            std::round(std::max(t, bt)));
        p.segments.insert(p.segments.end(), rect.segments.begin(), rect.segments.end());
    }
    return p;
}

void DeviceContext::applyClip() {
    if (state_.clip == appliedClip_) return;
    std::vector<const ClipStep*> steps;
    const ClipStep* s = state_.clip.get();
    while (s && s != appliedClip_.get()) {
        steps.push_back(s);
        s = s->before.get();
    }
    if (s != appliedClip_.get()) {
        // The canvas holds a clip this one does not narrow: start again from none.
        canvas_.restore();
        canvas_.save();
        steps.clear();
        for (s = state_.clip.get(); s; s = s->before.get()) steps.push_back(s);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const ClipStep& step = **it;
        if (!step.exclude) {
            canvas_.clipPath(step.path, step.rule);
        } else {
            Path outside = BoxPath(-FarAway, -FarAway, FarAway, FarAway);
            outside.segments.insert(outside.segments.end(), step.path.segments.begin(), step.path.segments.end());
            canvas_.clipPath(outside, platform::FillRule::EvenOdd);
        }
    }
    appliedClip_ = state_.clip;
}

}  // namespace tovrin::metafile
