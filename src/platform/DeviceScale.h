// How a screen's resolution enlarges the program's windows where the window system
// leaves the scaling to the program. The skin is designed at 96 pixels per inch; on a
// finer screen the window, its positions and its pictures grow by one whole factor, as
// a GTK screen's own scale is whole: pictures become whole blocks of device pixels
// (WholePixelFactor), while text and drawn shapes use every device pixel.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace tovrin::platform {

inline constexpr int kDesignPixelsPerInch = 96;
// The largest factor: a resolution claiming more (a broken setting) draws no larger,
// so the window's buffers stay bounded.
inline constexpr int kMaxDeviceFactor = 8;

// The whole factor a screen of this resolution enlarges the window by: the one nearest
// its ratio to the design's, at least 1.
inline int DeviceFactorFor(int pixelsPerInch) {
    return std::min(kMaxDeviceFactor, WholePixelFactor(static_cast<double>(pixelsPerInch) / kDesignPixelsPerInch));
}

// The resolution fonts are sized against in the design's units on such a screen: what is
// left of the screen's resolution once the window's factor has been taken out of it.
inline int LayoutPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch <= 0) return kDesignPixelsPerInch;
    return std::max(1,
                    static_cast<int>(std::lround(static_cast<double>(pixelsPerInch) / DeviceFactorFor(pixelsPerInch))));
}

// The translation between the design's units (what the toolkit counts in) and device
// pixels at one whole factor.
struct DeviceScale {
    int factor = 1;

    // Held within int: a limit of INT_MAX (none) stays none.
    int toDevice(int v) const {
        if (v > INT_MAX / factor) return INT_MAX;
        if (v < INT_MIN / factor) return INT_MIN;
        return v * factor;
    }
    // The design unit holding a device pixel: rounded down, also left of or above the
    // origin (a captured pointer outside the window).
    int toDesign(int v) const { return v >= 0 ? v / factor : -((-v + factor - 1) / factor); }

    Point toDevice(Point p) const { return {toDevice(p.x), toDevice(p.y)}; }
    Point toDesign(Point p) const { return {toDesign(p.x), toDesign(p.y)}; }
    Size toDevice(Size s) const { return {toDevice(s.width), toDevice(s.height)}; }
    // The design's size that fits in a device size (a part of a unit left over is not counted).
    Size toDesign(Size s) const { return {std::max(0, toDesign(s.width)), std::max(0, toDesign(s.height))}; }
    Rect toDevice(const Rect& r) const {
        return {toDevice(r.left), toDevice(r.top), toDevice(r.width), toDevice(r.height)};
    }
    // The smallest box of design units that covers a box of device pixels.
    Rect covering(const Rect& device) const {
        const int left = toDesign(device.left), top = toDesign(device.top);
        const int right = -toDesign(-device.right()), bottom = -toDesign(-device.bottom());
        return {left, top, right - left, bottom - top};
    }
};

}  // namespace tovrin::platform
