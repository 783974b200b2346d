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

Path BoxPath(PointF a, PointF b) {
    Path p;
    p.moveTo(a.x, a.y);
    p.lineTo(b.x, a.y);
    p.lineTo(b.x, b.y);
    p.lineTo(a.x, b.y);
    p.close();
    return p;
}
}  // namespace

void DeviceContext::textOut(const TextRun& run) {
    if (inPath_) return;
    applyClip();
    const Matrix m = matrix();
    const FontObject& f = state_.font;
    double scaleX = std::hypot(m.xx, m.yx), scaleY = std::hypot(m.xy, m.yy);

    platform::FontSpec font;
    font.face = f.face.empty() ? "System" : f.face;
    font.height = static_cast<int>(std::lround(std::clamp(f.height * scaleY, -100000.0, 100000.0)));
    if (font.height == 0 && f.height != 0) font.height = f.height < 0 ? -1 : 1;
    font.weight = f.weight == 0 ? 400 : f.weight;
    font.italic = f.italic;
    font.underline = f.underline;
    font.strikeOut = f.strikeOut;
    double angle = f.escapement / 10.0;
    // A rotating world transform turns the text with it.
    const Matrix& w = state_.world;
    if (w.yx != 0 || w.xy != 0) angle += std::atan2(-m.yx, m.xx) * 180 / Pi;
    font.escapementDeg = angle;

    std::string text;
    for (const auto& c : run.chars) text += c;
    auto metrics = canvas_.measureText(text, font);
    double width = metrics.width;
    std::vector<double> advances;
    if (!run.advances.empty()) {
        width = 0;
        for (double a : run.advances) {
            advances.push_back(a * scaleX);
            width += a * scaleX;
        }
    }

    PointF reference = (state_.textAlign & align::UpdateCurrentPosition) ? state_.current : run.reference;
    PointF origin = toCanvasExact(reference);
    origin = {std::round(origin.x), std::round(origin.y)};
    double th = angle * Pi / 180;
    PointF along{std::cos(th), -std::sin(th)}, down{std::sin(th), std::cos(th)};
    double shiftX = 0, shiftY = 0;
    switch (state_.textAlign & align::HorizontalMask) {
        case align::Right: shiftX = width; break;
        case align::Center: shiftX = width / 2; break;
        default: break;
    }
    switch (state_.textAlign & align::VerticalMask) {
        case align::Baseline: break;
        case align::Bottom: shiftY = -metrics.descent; break;
        default: shiftY = metrics.ascent; break;
    }
    PointF start{origin.x - along.x * shiftX + down.x * shiftY, origin.y - along.y * shiftX + down.y * shiftY};
    if (!OnCanvasScale(start) || !std::isfinite(width)) return;

    if (run.rect && (run.options & eto::Opaque)) {
        PointF a = toCanvasExact({run.rect->left, run.rect->top}),
               b = toCanvasExact({run.rect->right, run.rect->bottom});
        platform::Brush bk;
        bk.color = state_.backgroundColor;
        canvas_.fillPath(BoxPath({std::round(a.x), std::round(a.y)}, {std::round(b.x), std::round(b.y)}),
                         platform::FillRule::Winding, bk);
    } else if (state_.opaqueBackground && !text.empty()) {
        Path box;
        auto corner = [&](double u, double v) {
            return PointF{start.x + along.x * u + down.x * v, start.y + along.y * u + down.y * v};
        };
        PointF c0 = corner(0, -metrics.ascent), c1 = corner(width, -metrics.ascent),
               c2 = corner(width, metrics.descent), c3 = corner(0, metrics.descent);
        box.moveTo(c0.x, c0.y);
        box.lineTo(c1.x, c1.y);
        box.lineTo(c2.x, c2.y);
        box.lineTo(c3.x, c3.y);
        box.close();
        platform::Brush bk;
        bk.color = state_.backgroundColor;
        canvas_.fillPath(box, platform::FillRule::Winding, bk);
    }

    bool clipped = run.rect && (run.options & eto::Clipped);
    if (clipped) {
        PointF a = toCanvasExact({run.rect->left, run.rect->top}),
               b = toCanvasExact({run.rect->right, run.rect->bottom});
        canvas_.save();
        canvas_.clipPath(BoxPath({std::round(a.x), std::round(a.y)}, {std::round(b.x), std::round(b.y)}),
                         platform::FillRule::Winding);
    }
    if (advances.empty()) {
        canvas_.drawText(start.x, start.y, text, font, state_.textColor);
    } else {
        double at = 0;
        for (std::size_t i = 0; i < run.chars.size(); ++i) {
            PointF p{start.x + along.x * at, start.y + along.y * at};
            if (OnCanvasScale(p)) canvas_.drawText(p.x, p.y, run.chars[i], font, state_.textColor);
            if (i < advances.size()) at += advances[i];
        }
    }
    if (clipped) canvas_.restore();

    if (state_.textAlign & align::UpdateCurrentPosition) {
        double logicalWidth = scaleX > 0 ? width / scaleX : 0;
        state_.current.x += logicalWidth;
    }
}

}  // namespace tovrin::metafile
