// Playback device: mapping modes, saved states, the object table and paths.
#include "config/metafile/DeviceContext.h"

#include <cmath>

#include "config/metafile/MetafileConstants.h"

namespace tovrin::metafile {

namespace {
// saveState ignores any save beyond this many states.
constexpr std::size_t MaxSavedStates = 1024;
// The highest slot index that putObject accepts or addObject hands out.
constexpr std::uint32_t MaxObjects = 65535;

// Millimetres per logical unit of the metric mapping modes.
double MillimetresPerUnit(int mode) {
    // Only the metric modes give a non-zero value; page() tests for zero to choose its branch.
    // Twips give 25.4 / 1440, about 0.0176 mm.
    switch (mode) {
        case map::LoMetric: return 0.1;
        case map::HiMetric: return 0.01;
        case map::LoEnglish: return 0.254;
        case map::HiEnglish: return 0.0254;
        case map::Twips: return 25.4 / 1440.0;
        default: return 0;
    }
}

bool ScalableMode(int mode) { return mode == map::Isotropic || mode == map::Anisotropic; }

}  // namespace

DeviceContext::DeviceContext(platform::Canvas* canvas, PlaybackBudget& budget, const Matrix& base, double pixelsPerMmX,
                             double pixelsPerMmY)
    : canvas_(canvas, budget), base_(base), pixelsPerMmX_(pixelsPerMmX), pixelsPerMmY_(pixelsPerMmY) {
    // The canvas state saved here is restored by the destructor, so a clip that applyClip sets
    // during playback does not outlive this object.
    canvas_.save();
}

DeviceContext::~DeviceContext() { canvas_.restore(); }

// ---- mapping ----

Matrix DeviceContext::page() const {
    const DeviceState& s = state_;
    double sx = 1, sy = 1;
    // Metric modes scale by pixels per millimetre times millimetres per unit, with y negated so
    // that y grows upward: LoMetric at 4 px/mm gives sx 0.4 and sy -0.4.
    if (double mm = MillimetresPerUnit(s.mapMode); mm > 0) {
        sx = pixelsPerMmX_ * mm;
        sy = -pixelsPerMmY_ * mm;
    } else if (ScalableMode(s.mapMode)) {
        // setWindowExt and setViewportExt refuse zero, so no zero they pass on reaches these
        // divisions.
        sx = s.viewportExtX / s.windowExtX;
        sy = s.viewportExtY / s.windowExtY;
        if (s.mapMode == map::Isotropic) {
            // Isotropic keeps the smaller scale in both directions and each direction's sign:
            // viewport 100 by -50 over window 10 by 10 gives 10 and -5, then 5 and -5.
            double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // A device point is viewportOrg + (logical - windowOrg) * scale; Text and any other mode use
    // scale 1.
    return {sx, 0, 0, sy, s.viewportOrgX - s.windowOrgX * sx, s.viewportOrgY - s.windowOrgY * sy};
}

// a.then(b) applies a first, so a point passes through the world transform, then the page mapping,
// then the base.
Matrix DeviceContext::matrix() const { return state_.world.then(page()).then(base_); }

PointF DeviceContext::toCanvasExact(PointF p) const {
    matrix().apply(p.x, p.y);
    return p;
}

PointF DeviceContext::toCanvas(PointF p) const {
    p = toCanvasExact(p);
    // Rounds to a whole pixel, then adds 0.5 to reach that pixel's centre.
    return {std::round(p.x) + 0.5, std::round(p.y) + 0.5};
}

// Rounds as toCanvas does, but builds the matrix once for all the points.
std::vector<PointF> DeviceContext::toCanvasPoints(const std::vector<PointF>& points) const {
    Matrix m = matrix();
    std::vector<PointF> out;
    out.reserve(points.size());
    for (PointF p : points) {
        m.apply(p.x, p.y);
        out.push_back({std::round(p.x) + 0.5, std::round(p.y) + 0.5});
    }
    return out;
}

void DeviceContext::setMapMode(int mode) {
    if (mode < map::Text || mode > map::Anisotropic) return;
    state_.mapMode = mode;
    // Text and the metric modes reset all four extents to 1; the scalable modes keep the extents
    // they had.
    if (mode == map::Text || MillimetresPerUnit(mode) > 0) {
        state_.windowExtX = state_.windowExtY = state_.viewportExtX = state_.viewportExtY = 1;
    }
}

void DeviceContext::setWindowOrg(double x, double y) {
    state_.windowOrgX = x;
    state_.windowOrgY = y;
}

void DeviceContext::setViewportOrg(double x, double y) {
    state_.viewportOrgX = x;
    state_.viewportOrgY = y;
}

void DeviceContext::setWindowExt(double x, double y) {
    // Extents change only in the scalable modes; zero or non-finite values are refused, because
    // page() divides by the window extents.
    if (!ScalableMode(state_.mapMode) || x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    state_.windowExtX = x;
    state_.windowExtY = y;
}

void DeviceContext::setViewportExt(double x, double y) {
    if (!ScalableMode(state_.mapMode) || x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    state_.viewportExtX = x;
    state_.viewportExtY = y;
}

void DeviceContext::offsetWindowOrg(double dx, double dy) {
    setWindowOrg(state_.windowOrgX + dx, state_.windowOrgY + dy);
}

void DeviceContext::offsetViewportOrg(double dx, double dy) {
    setViewportOrg(state_.viewportOrgX + dx, state_.viewportOrgY + dy);
}

void DeviceContext::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
    // Zero denominators drop the call; a zero or non-finite result is then dropped again by
    // setWindowExt.
    if (xDenom == 0 || yDenom == 0) return;
    setWindowExt(state_.windowExtX * xNum / xDenom, state_.windowExtY * yNum / yDenom);
}

void DeviceContext::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
    if (xDenom == 0 || yDenom == 0) return;
    setViewportExt(state_.viewportExtX * xNum / xDenom, state_.viewportExtY * yNum / yDenom);
}

void DeviceContext::setWorldTransform(const Matrix& m) {
    // One non-finite entry rejects the whole matrix and keeps the previous world transform.
    if (!std::isfinite(m.xx) || !std::isfinite(m.yx) || !std::isfinite(m.xy) || !std::isfinite(m.yy) ||
        !std::isfinite(m.x0) || !std::isfinite(m.y0))
        return;
    state_.world = m;
}

void DeviceContext::modifyWorldTransform(const Matrix& m, std::uint32_t mode) {
    switch (mode) {
        case world::Identity: state_.world = Matrix::identity(); break;
        case world::LeftMultiply: setWorldTransform(m.then(state_.world)); break;   // the new transform acts first
        case world::RightMultiply: setWorldTransform(state_.world.then(m)); break;  // the new transform acts last
        case world::Set: setWorldTransform(m); break;
        default: break;
    }
}

void DeviceContext::saveState() {
    if (saved_.size() < MaxSavedStates) saved_.push_back(state_);
}

void DeviceContext::restoreState(int which) {
    // Negative: that many levels back; positive: the state the which-th save kept.
    std::size_t keep;
    // With 3 saved states, -1 restores saved_[2] and leaves 2; 1 restores saved_[0] and leaves
    // none.
    if (which < 0) {
        std::size_t back = static_cast<std::size_t>(-static_cast<long long>(which));
        if (back > saved_.size()) return;
        keep = saved_.size() - back;
    } else {
        // Zero, or an index beyond the states saved, is ignored.
        if (which == 0 || static_cast<std::size_t>(which) > saved_.size()) return;
        keep = static_cast<std::size_t>(which) - 1;
    }
    state_ = std::move(saved_[keep]);
    // The restored state and every save after it are dropped.
    saved_.resize(keep);
}

// ---- objects ----

void DeviceContext::putObject(std::uint32_t index, GdiObject object) {
    // Slot 0 is never used; the object replaces whatever the slot held, the table grows as needed,
    // and neither freedSlots_ nor nextUnusedSlot_ is touched.
    if (index == 0 || index > MaxObjects) return;
    if (objects_.size() <= index) objects_.resize(index + 1);
    objects_[index] = std::move(object);
}

void DeviceContext::addObject(GdiObject object) {
    std::uint32_t slot;
    // A freed slot is reused before a new one is taken.
    if (!freedSlots_.empty()) {
        slot = freedSlots_.top();
        freedSlots_.pop();
    } else if (nextUnusedSlot_ < MaxObjects) {
        slot = nextUnusedSlot_++;
    } else {
        return;  // the table is full: the object is not made, as when creation fails
    }
    if (objects_.size() <= slot) objects_.resize(slot + 1);
    objects_[slot] = std::move(object);
}

const GdiObject* DeviceContext::object(std::uint32_t index) const {
    // An empty slot holds std::monostate; an index that is empty or out of range gives nullptr.
    if (index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index])) return nullptr;
    return &objects_[index];
}

void DeviceContext::deleteObject(std::uint32_t index) {
    // An empty slot is ignored, so deleting the same index twice pushes it onto freedSlots_ only
    // once.
    if (!object(index)) return;
    objects_[index] = std::monostate{};
    freedSlots_.push(index);
}

void DeviceContext::selectObject(std::uint32_t index) {
    // An index with the stock flag set names a stock object by its remaining bits and never
    // reaches the table.
    if (index & stock::Flag) {
        selectStockObject(index & ~stock::Flag);
        return;
    }
    const GdiObject* o = object(index);
    if (!o) return;
    // The selected object is copied into the state, so deleting it later leaves the selection as
    // it was.
    if (auto* pen = std::get_if<PenObject>(o)) state_.pen = *pen;
    else if (auto* brush = std::get_if<BrushObject>(o)) state_.brush = *brush;
    else if (auto* font = std::get_if<FontObject>(o)) state_.font = *font;
    else if (auto* region = std::get_if<RegionObject>(o))
        combineClip(regionPath(*region, false), platform::FillRule::Winding, ClipMode::Copy);
}

void DeviceContext::selectStockObject(std::uint32_t id) {
    auto solid = [](std::uint8_t v) { return BrushObject{BrushObject::Kind::Solid, {v, v, v, 255}, {}, nullptr}; };
    switch (id) {
        case stock::WhiteBrush: state_.brush = solid(255); break;
        case stock::LightGrayBrush: state_.brush = solid(0xC0); break;
        case stock::GrayBrush: state_.brush = solid(0x80); break;
        case stock::DarkGrayBrush: state_.brush = solid(0x40); break;
        case stock::BlackBrush: state_.brush = solid(0); break;
        case stock::NullBrush: state_.brush = BrushObject{BrushObject::Kind::Null, {}, {}, nullptr}; break;
        case stock::WhitePen:
            state_.pen = PenObject{};
            state_.pen.color = {255, 255, 255, 255};
            break;
        case stock::BlackPen: state_.pen = PenObject{}; break;
        case stock::NullPen:
            state_.pen = PenObject{};
            state_.pen.style = PenObject::Style::Null;
            break;
        case stock::OemFixedFont:
        case stock::AnsiFixedFont:
        case stock::AnsiVarFont:
        case stock::SystemFont:
        case stock::DeviceDefaultFont:
        case stock::SystemFixedFont:
        case stock::DefaultGuiFont: state_.font = FontObject{}; break;
        case stock::DcBrush: state_.brush = solid(255); break;  // white by default
        case stock::DcPen: state_.pen = PenObject{}; break;     // black by default
        default: break;
    }
}

// ---- paths ----

void DeviceContext::beginPath() {
    inPath_ = true;
    figureOpen_ = false;
    // Starting a path discards any path left unused.
    path_ = {};
}

// The path is kept for a later fill, stroke or clip; abortPath discards it.
void DeviceContext::endPath() { inPath_ = false; }

void DeviceContext::abortPath() {
    inPath_ = false;
    path_ = {};
}

void DeviceContext::closeFigure() {
    // Does nothing outside a path or when no figure is open.
    if (inPath_ && figureOpen_) {
        path_.close();
        figureOpen_ = false;
    }
}

void DeviceContext::ensureFigure() {
    if (!figureOpen_) {
        // A new figure starts at the current position, rounded as other points are.
        PointF c = toCanvas(state_.current);
        path_.moveTo(c.x, c.y);
        figureOpen_ = true;
    }
}

void DeviceContext::fillPath() {
    // The path is used up and path mode ends before painting, so a second fill or stroke finds an
    // empty path.
    Path p = std::move(path_);
    path_ = {};
    inPath_ = false;
    paint(p, true, false);
}

void DeviceContext::strokePath() {
    Path p = std::move(path_);
    path_ = {};
    inPath_ = false;
    paint(p, false, true);
}

void DeviceContext::strokeAndFillPath() {
    Path p = std::move(path_);
    path_ = {};
    inPath_ = false;
    paint(p, true, true);
}

void DeviceContext::selectClipPath(ClipMode mode) {
    Path p = std::move(path_);
    path_ = {};
    inPath_ = false;
    // The fill rule comes from the state's winding-fill setting.
    combineClip(p, state_.windingFill ? platform::FillRule::Winding : platform::FillRule::EvenOdd, mode);
}

}  // namespace tovrin::metafile
