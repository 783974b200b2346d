// The playback device: the drawing state a metafile changes (mapping, objects,
// colours, clip, path) and the drawing operations its records call, painted on a
// Canvas. Both metafile kinds play through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "config/metafile/GdiObjects.h"
#include "config/metafile/MeteredCanvas.h"
#include "config/metafile/PlaybackBudget.h"
#include "platform/Canvas.h"

namespace tovrin::metafile {

using platform::Matrix;
using platform::Path;
using platform::PointF;

// Whether a canvas point is near enough to be drawn at by whole pixels: further
// out than this lies nothing any canvas shows.
inline bool OnCanvasScale(PointF p) {
    constexpr double Far = 1.0e7;
    return p.x > -Far && p.x < Far && p.y > -Far && p.y < Far;
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The outline of the axis-aligned box between two corners.
inline Path BoxPath(double left, double top, double right, double bottom) {
    return Path::Box(left, top, right - left, bottom - top);
}

enum class ClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
enum class ArcKind { Arc, Chord, Pie };

// One step of the clip: a path in canvas coordinates that the drawing is kept
// inside (or, excluded, outside of); each step narrows the steps before it.
struct ClipStep {
    std::shared_ptr<const ClipStep> before;
    Path path;
    platform::FillRule rule = platform::FillRule::Winding;
    bool exclude = false;
    int depth = 1;
};

struct DeviceState {
    int mapMode = 1;  // MM_TEXT
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    Matrix world;
    PenObject pen;
    BrushObject brush;
    FontObject font;
    platform::Rgba textColor{0, 0, 0, 255};
    platform::Rgba backgroundColor{255, 255, 255, 255};
    bool opaqueBackground = true;
    std::uint32_t textAlign = 0;
    bool windingFill = false;
    bool clockwiseArcs = false;
    PointF current;  // logical
    std::shared_ptr<const ClipStep> clip;
};

// Text as the records give it: characters (UTF-8 each) with optional advances.
struct TextRun {
    PointF reference;                // logical
    std::vector<std::string> chars;  // one UTF-8 character each
    std::vector<double> advances;    // logical, per character; empty = the font's own
    std::uint32_t options = 0;       // ETO_OPAQUE 2, ETO_CLIPPED 4
    std::optional<Box> rect;         // logical, for the two options
};

class DeviceContext {
public:
    // base maps the reference device (pixels of an enhanced metafile's reference
    // device, or the units of a Windows metafile) to canvas coordinates;
    // pixelsPerMm gives the reference device's resolution for the metric modes.
    // Everything drawn on canvas (nullptr: nothing is drawn) is charged to budget.
    DeviceContext(platform::Canvas* canvas, PlaybackBudget& budget, const Matrix& base, double pixelsPerMmX,
                  double pixelsPerMmY);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DeviceState& state() { return state_; }
    // What the playback may still spend; the records charge what they list and decode.
    PlaybackBudget& budget() { return canvas_.budget(); }

    // Mapping.
    void setMapMode(int mode);
    void setWindowOrg(double x, double y);
    void setWindowExt(double x, double y);
    void setViewportOrg(double x, double y);
    void setViewportExt(double x, double y);
    void offsetWindowOrg(double dx, double dy);
    void offsetViewportOrg(double dx, double dy);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void setWorldTransform(const Matrix& m);
    void modifyWorldTransform(const Matrix& m, std::uint32_t mode);
    void saveState();
    void restoreState(int which);

    // Objects. Enhanced metafiles name the slot; Windows metafiles take the lowest free one.
    void putObject(std::uint32_t index, GdiObject object);
    void addObject(GdiObject object);
    void selectObject(std::uint32_t index);
    void selectStockObject(std::uint32_t id);
    void deleteObject(std::uint32_t index);
    const GdiObject* object(std::uint32_t index) const;

    // Clip.
    void intersectClipRect(const Box& logical);
    void excludeClipRect(const Box& logical);
    void combineClip(const Path& canvasPath, platform::FillRule rule, ClipMode mode);
    void resetClip();
    void offsetClip(double dx, double dy);  // logical
    // A region's rectangles as a canvas path; fromReference: the boxes are in
    // reference-device pixels rather than logical units.
    Path regionPath(const RegionObject& region, bool fromReference) const;

    // Lines and shapes (logical coordinates).
    void moveTo(PointF p);
    void lineTo(PointF p);
    void polyline(const std::vector<PointF>& points);
    void polylineTo(const std::vector<PointF>& points);
    void polyPolyline(const std::vector<std::vector<PointF>>& lines);
    void polygon(const std::vector<PointF>& points);
    void polyPolygon(const std::vector<std::vector<PointF>>& polygons);
    void polyBezier(const std::vector<PointF>& points);
    void polyBezierTo(const std::vector<PointF>& points);
    void rectangle(const Box& box);
    void roundRect(const Box& box, double cornerWidth, double cornerHeight);
    void ellipse(const Box& box);
    void arc(ArcKind kind, const Box& box, PointF start, PointF end);
    void arcTo(const Box& box, PointF start, PointF end);
    void angleArc(PointF centre, double radius, double startDeg, double sweepDeg);
    void setPixel(PointF p, platform::Rgba color);
    void fillRegion(const Path& canvasPath, const BrushObject& brush);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(ClipMode mode);

    // Text and bitmaps.
    void textOut(const TextRun& run);
    // Draws the part (srcX, srcY, srcW, srcH) of a top-down raster into a logical box.
    // srcY is wide: a bottom-up bitmap's rows, counted from its top, reach past int.
    void drawBitmap(const platform::Raster& raster, const Box& dest, int srcX, long long srcY, int srcW, int srcH,
                    std::uint32_t rop);
    // A raster operation without a source (PATCOPY, BLACKNESS, WHITENESS ...).
    void patternBlit(const Box& dest, std::uint32_t rop);

    // The whole logical-to-canvas transform, and its part up to reference-device pixels.
    Matrix matrix() const;
    Matrix pageAndWorld() const { return state_.world.then(page()); }

private:
    struct Frame;
    struct TextPlace;
    Matrix page() const;
    PointF toCanvas(PointF logical) const;       // rounded to a pixel, at its centre
    PointF toCanvasExact(PointF logical) const;  // unrounded
    Frame boxFrame(const Box& box) const;
    Path canvasBox(const Box& logical) const;  // corners carried to the canvas and rounded to pixels
    void paint(const Path& path, bool fill, bool stroke);
    void fillWith(const Path& path, const BrushObject& brush);
    platform::Pen canvasPen() const;
    platform::Brush canvasBrush(const BrushObject& brush);
    void applyClip();
    void narrowClip(std::shared_ptr<ClipStep> step);
    void fillTextBackground(const TextRun& run, const TextPlace& place, bool anyText);
    void drawTextRun(const TextRun& run, const std::string& text, const platform::FontSpec& font,
                     const std::vector<double>& advances, const TextPlace& place);
    void ensureFigure();
    Path arcPath(ArcKind kind, const Box& box, PointF start, PointF end, bool connect, PointF* endPoint) const;
    std::vector<PointF> toCanvasPoints(const std::vector<PointF>& points) const;

    MeteredCanvas canvas_;
    Matrix base_;
    double pixelsPerMmX_, pixelsPerMmY_;
    DeviceState state_;
    std::vector<DeviceState> saved_;
    std::vector<GdiObject> objects_;
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> freedSlots_;
    std::uint32_t nextUnusedSlot_ = 0;
    std::shared_ptr<const ClipStep> appliedClip_;
    bool inPath_ = false;
    bool figureOpen_ = false;
    Path path_;  // canvas coordinates
};

}  // namespace tovrin::metafile
