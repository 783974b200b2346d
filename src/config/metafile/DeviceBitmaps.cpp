// Playback device: bitmaps drawn into a box through a raster operation, and
// raster operations that take no bitmap.
#include <algorithm>
#include <cmath>

#include "config/metafile/DeviceContext.h"
#include "config/metafile/MetafileConstants.h"

namespace tovrin::metafile {

namespace {
bool IsWhite(platform::Rgba c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool IsBlack(platform::Rgba c) { return c.r == 0 && c.g == 0 && c.b == 0; }
}  // namespace

void DeviceContext::drawBitmap(const platform::Raster& raster, const Box& dest, int srcX, long long srcY, int srcW,
                               int srcH, std::uint32_t rop) {
    if (inPath_ || raster.empty()) return;
    if (rop == rop::DstInvert || rop == rop::NoOperation || rop == rop::PatInvert)
        return;  // they only read what lies beneath
    // Keep the source part that lies inside the bitmap.
    long long x0 = std::max<long long>(srcX, 0), y0 = std::max<long long>(srcY, 0);
    long long x1 = std::min<long long>(static_cast<long long>(srcX) + srcW, raster.width);
    long long y1 = std::min<long long>(srcY + srcH, raster.height);
    if (x1 <= x0 || y1 <= y0) return;
    budget().chargePixels(static_cast<std::uint64_t>((x1 - x0) * (y1 - y0)));
    platform::Raster part(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            platform::Rgba c = raster.at(static_cast<int>(x0) + x, static_cast<int>(y0) + y);
            // Approximations of operations that mix with what lies beneath: AND
            // with white and OR or XOR with black leave it as it is.
            if ((rop == rop::SrcAnd && IsWhite(c)) || ((rop == rop::SrcPaint || rop == rop::SrcInvert) && IsBlack(c)))
                c.a = 0;
            if (rop == rop::NotSrcCopy)
                c = {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
                     static_cast<std::uint8_t>(255 - c.b), c.a};
            part.at(x, y) = c;
        }
    // Destination edges where the source part maps to.
    double fx0 = static_cast<double>(x0 - srcX) / srcW, fx1 = static_cast<double>(x1 - srcX) / srcW;
    double fy0 = static_cast<double>(y0 - srcY) / srcH, fy1 = static_cast<double>(y1 - srcY) / srcH;
    double dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    PointF a = toCanvasExact({dest.left + dw * fx0, dest.top + dh * fy0});
    PointF b = toCanvasExact({dest.left + dw * fx1, dest.top + dh * fy1});
    a = {std::round(a.x), std::round(a.y)};
    b = {std::round(b.x), std::round(b.y)};
    if (a.x == b.x || a.y == b.y || !OnCanvasScale(a) || !OnCanvasScale(b)) return;
    applyClip();
    canvas_.drawRasterScaled(part, a.x, a.y, b.x - a.x, b.y - a.y);
}

void DeviceContext::patternBlit(const Box& dest, std::uint32_t rop) {
    if (inPath_) return;
    BrushObject brush;
    switch (rop) {
        case rop::PatCopy: brush = state_.brush; break;
        case rop::Blackness: brush.color = {0, 0, 0, 255}; break;
        case rop::Whiteness: brush.color = {255, 255, 255, 255}; break;
        case rop::SrcCopy: return;  // a copy of the screen itself: nothing to draw
        default: return;
    }
    PointF a = toCanvasExact({dest.left, dest.top}), b = toCanvasExact({dest.right, dest.bottom});
    double l = std::round(std::min(a.x, b.x)), r = std::round(std::max(a.x, b.x));
    double t = std::round(std::min(a.y, b.y)), bt = std::round(std::max(a.y, b.y));
    Path p = BoxPath(l, t, r, bt);
    applyClip();
    if (brush.kind == BrushObject::Kind::Null) return;
    canvas_.fillPath(p, platform::FillRule::Winding, canvasBrush(brush));
}

}  // namespace tovrin::metafile
