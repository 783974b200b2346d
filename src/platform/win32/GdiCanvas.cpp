// The Canvas on GDI.
#include "platform/win32/GdiCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/WideText.h"

namespace tovrin::platform::win32 {

namespace {

COLORREF Colour(Rgba c) { return RGB(c.r, c.g, c.b); }

// Selects an object into the DC for one scope, then puts back the one it replaced
// and deletes its own.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};

// A length or place in GDI's whole units. GDI takes 32-bit integers and its world
// space spans 2^27 units either way; a metafile may ask for far more (a pen 5e12
// wide), which would not even round to a long.
int GdiUnits(double value) {
    constexpr double Limit = 1 << 27;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, -Limit, Limit)));
}

int HatchOf(HatchStyle style) {
    switch (style) {
        case HatchStyle::Horizontal: return HS_HORIZONTAL;
        case HatchStyle::Vertical: return HS_VERTICAL;
        case HatchStyle::ForwardDiagonal: return HS_FDIAGONAL;
        case HatchStyle::BackwardDiagonal: return HS_BDIAGONAL;
        case HatchStyle::Cross: return HS_CROSS;
        case HatchStyle::DiagonalCross: return HS_DIAGCROSS;
    }
    return HS_HORIZONTAL;
}

DWORD PenStyleOf(const Pen& pen) {
    DWORD style = 0;
    switch (pen.dash) {
        case DashStyle::Solid: style = PS_SOLID; break;
        case DashStyle::Dash: style = PS_DASH; break;
        case DashStyle::Dot: style = PS_DOT; break;
        case DashStyle::DashDot: style = PS_DASHDOT; break;
        case DashStyle::DashDotDot: style = PS_DASHDOTDOT; break;
    }
    switch (pen.cap) {
        case LineCap::Round: style |= PS_ENDCAP_ROUND; break;
        case LineCap::Square: style |= PS_ENDCAP_SQUARE; break;
        case LineCap::Flat: style |= PS_ENDCAP_FLAT; break;
    }
    switch (pen.join) {
        case LineJoin::Round: style |= PS_JOIN_ROUND; break;
        case LineJoin::Bevel: style |= PS_JOIN_BEVEL; break;
        case LineJoin::Miter: style |= PS_JOIN_MITER; break;
    }
    return style;
}

// A bitmap the DC can draw from: opaque rasters as they are, others premultiplied.
HBITMAP CreatePatternBitmap(const Raster& raster) { return CreatePremultipliedBitmap(raster); }

}  // namespace

HFONT CreateFontFor(const FontSpec& font) {
    LOGFONTW logical{};
    logical.lfHeight = font.height;
    logical.lfWeight = font.weight;
    logical.lfItalic = font.italic;
    logical.lfUnderline = font.underline;
    logical.lfStrikeOut = font.strikeOut;
    logical.lfEscapement = GdiUnits(font.escapementDeg * 10);
    logical.lfOrientation = logical.lfEscapement;
    logical.lfCharSet = DEFAULT_CHARSET;
    logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logical.lfQuality = DEFAULT_QUALITY;
    logical.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Widen(font.face);
    wcsncpy(logical.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&logical);
}

HBITMAP CreatePremultipliedBitmap(const Raster& raster, int factor) {
    factor = std::max(factor, 1);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = raster.width * factor;
    info.bmiHeader.biHeight = -raster.height * factor;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t width = static_cast<std::size_t>(raster.width), rowBytes = width * factor * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(raster.height); ++y) {
        std::uint8_t* const rowStart = out;
        for (std::size_t x = 0; x < width; ++x) {
            const Rgba& p = raster.pixels[y * width + x];
            const std::uint8_t premultiplied[4] = {static_cast<std::uint8_t>(p.b * p.a / 255),
                                                   static_cast<std::uint8_t>(p.g * p.a / 255),
                                                   static_cast<std::uint8_t>(p.r * p.a / 255), p.a};
            for (int i = 0; i < factor; ++i, out += 4) std::memcpy(out, premultiplied, 4);
        }
        // The row's copies below it.
        for (int i = 1; i < factor; ++i, out += rowBytes) std::memcpy(out, rowStart, rowBytes);
    }
    return bitmap;
}

namespace {

bool Opaque(const Raster& raster) {
    return std::ranges::all_of(raster.pixels, [](const Rgba& p) { return p.a == 255; });
}

// The raster's own pixels are a top-down 32-bit DIB already (blue, green, red, then the
// byte GDI ignores when it copies).
void CopyOpaque(HDC dc, const Raster& raster, int x, int y) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = raster.width;
    info.bmiHeader.biHeight = -raster.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x, y, raster.width, raster.height, 0, 0, raster.width, raster.height, raster.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, int deviceFactor) : dc_(dc), factor_(std::max(deviceFactor, 1)), outerState_(SaveDC(dc)) {
    SetGraphicsMode(dc_, GM_ADVANCED);
    if (factor_ > 1) transform({static_cast<double>(factor_), 0, 0, static_cast<double>(factor_), 0, 0});
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetStretchBltMode(dc_, HALFTONE);
    // Hatches and patterns tile from the canvas's origin, also when the DC holds only a
    // part of it (a repainted piece of a window, its window origin moved to that piece).
    POINT origin{0, 0};
    LPtoDP(dc_, &origin, 1);
    SetBrushOrgEx(dc_, origin.x, origin.y, nullptr);
}

GdiCanvas::~GdiCanvas() { RestoreDC(dc_, outerState_); }

void GdiCanvas::save() {
    SaveDC(dc_);
    ++depth_;
}

void GdiCanvas::restore() {
    if (depth_ == 0) return;
    RestoreDC(dc_, -1);
    --depth_;
}

void GdiCanvas::transform(const Matrix& m) {
    XFORM x{static_cast<FLOAT>(m.xx), static_cast<FLOAT>(m.yx), static_cast<FLOAT>(m.xy),
            static_cast<FLOAT>(m.yy), static_cast<FLOAT>(m.x0), static_cast<FLOAT>(m.y0)};
    ModifyWorldTransform(dc_, &x, MWT_LEFTMULTIPLY);  // applied before the current one
}

void GdiCanvas::clipRect(double x, double y, double w, double h) { clipPath(Path::Box(x, y, w, h), FillRule::Winding); }

void GdiCanvas::clipPath(const Path& path, FillRule rule) {
    SetPolyFillMode(dc_, rule == FillRule::EvenOdd ? ALTERNATE : WINDING);
    tracePath(path);
    SelectClipPath(dc_, RGN_AND);
}

void GdiCanvas::fillRect(const Rect& r, Rgba color) {
    if (r.empty()) return;
    HBRUSH brush = CreateSolidBrush(Colour(color));
    RECT box{r.left, r.top, r.right(), r.bottom()};
    FillRect(dc_, &box, brush);
    DeleteObject(brush);
}

void GdiCanvas::drawRaster(const Raster& raster, int x, int y) {
    XFORM world{};
    GetWorldTransform(dc_, &world);
    const bool shiftedOnly = world.eM11 == static_cast<FLOAT>(factor_) && world.eM22 == static_cast<FLOAT>(factor_) &&
                             world.eM12 == 0 && world.eM21 == 0;
    // Most skin pictures have no see-through pixel: copied as they stand, with no
    // premultiplied copy (a 640 x 480 background cost milliseconds each paint that way).
    if (factor_ == 1 && shiftedOnly && !raster.empty() && Opaque(raster)) {
        CopyOpaque(dc_, raster, x, y);
        return;
    }
    if (factor_ == 1 || !shiftedOnly || raster.empty()) {
        drawRasterScaled(raster, x, y, raster.width, raster.height);
        return;
    }
    // On a scaled screen the picture starts on the device pixel nearest its place and
    // each of its pixels is a whole square of device pixels: enlarged here, so no
    // stretching of the system's blurs or shifts an edge.
    HBITMAP bitmap = CreatePremultipliedBitmap(raster, factor_);
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(source, bitmap);
    const int left = GdiUnits(x * world.eM11 + world.eDx), top = GdiUnits(y * world.eM22 + world.eDy);
    ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc_, left, top, raster.width * factor_, raster.height * factor_, source, 0, 0, raster.width * factor_,
                  raster.height * factor_, blend);
    SetWorldTransform(dc_, &world);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
}

void GdiCanvas::drawRasterScaled(const Raster& raster, double x, double y, double w, double h) {
    if (raster.empty() || w == 0 || h == 0) return;
    HBITMAP bitmap = CreatePremultipliedBitmap(raster);
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(source, bitmap);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // A mirrored box is drawn as a flip of the transform: AlphaBlend takes no negative size.
    save();
    transform({w < 0 ? -1.0 : 1.0, 0, 0, h < 0 ? -1.0 : 1.0, x, y});
    GdiAlphaBlend(dc_, 0, 0, GdiUnits(std::fabs(w)), GdiUnits(std::fabs(h)), source, 0, 0, raster.width, raster.height,
                  blend);
    restore();
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
}

// GDI takes whole-number points and puts a pixel's centre on the whole number; the
// canvas puts it half a unit further right and down. So each point is carried to the
// device by the current transform and rounded there to ceil(v - 0.5), which keeps exactly
// the pixels whose centres the canvas counts as inside (a one-pixel line on pixel centres
// lands on those pixels), and the path is traced with the transform set aside. The
// transform is back in place for the fill, stroke or clip, so pen widths still follow it.
void GdiCanvas::tracePath(const Path& path) {
    XFORM world{};
    GetWorldTransform(dc_, &world);
    ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
    auto at = [&](const PointF& p) {
        auto device = [](double v) {
            constexpr double kLimit = 1 << 27;  // GDI's coordinate space
            if (std::isnan(v)) return LONG{0};
            return static_cast<LONG>(std::ceil(std::clamp(v, -kLimit, kLimit) - 0.5));
        };
        return POINT{device(p.x * world.eM11 + p.y * world.eM21 + world.eDx),
                     device(p.x * world.eM12 + p.y * world.eM22 + world.eDy)};
    };
    BeginPath(dc_);
    for (const Path::Segment& s : path.segments) {
        switch (s.op) {
            case Path::Op::MoveTo: {
                POINT p = at(s.p[0]);
                MoveToEx(dc_, p.x, p.y, nullptr);
                break;
            }
            case Path::Op::LineTo: {
                POINT p = at(s.p[0]);
                LineTo(dc_, p.x, p.y);
                break;
            }
            case Path::Op::CurveTo: {
                POINT points[3] = {at(s.p[0]), at(s.p[1]), at(s.p[2])};
                PolyBezierTo(dc_, points, 3);
                break;
            }
            case Path::Op::Close: CloseFigure(dc_); break;
        }
    }
    EndPath(dc_);
    SetWorldTransform(dc_, &world);
}

void GdiCanvas::fillPath(const Path& path, FillRule rule, const Brush& brush) {
    if (path.empty()) return;
    HBRUSH handle = nullptr;
    HBITMAP pattern = nullptr;
    switch (brush.kind) {
        case Brush::Kind::Solid: handle = CreateSolidBrush(Colour(brush.color)); break;
        case Brush::Kind::Hatch:
            handle = CreateHatchBrush(HatchOf(brush.hatch), Colour(brush.color));
            SetBkMode(dc_, brush.opaqueBackground ? OPAQUE : TRANSPARENT);
            SetBkColor(dc_, Colour(brush.background));
            break;
        case Brush::Kind::Pattern:
            pattern = CreatePatternBitmap(brush.pattern);
            handle = pattern ? CreatePatternBrush(pattern) : CreateSolidBrush(Colour(brush.color));
            break;
    }
    SetPolyFillMode(dc_, rule == FillRule::EvenOdd ? ALTERNATE : WINDING);
    tracePath(path);
    {
        Selected selected(dc_, handle);
        FillPath(dc_);
    }
    SetBkMode(dc_, TRANSPARENT);
    if (pattern) DeleteObject(pattern);
}

void GdiCanvas::strokePath(const Path& path, const Pen& pen) {
    if (path.empty()) return;
    LOGBRUSH solid{BS_SOLID, Colour(pen.color), 0};
    HPEN handle = pen.width <= 0
                      ? ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &solid, 0, nullptr)
                      : ExtCreatePen(PS_GEOMETRIC | PenStyleOf(pen),
                                     static_cast<DWORD>(std::max(GdiUnits(pen.width), 1)), &solid, 0, nullptr);
    tracePath(path);
    Selected selected(dc_, handle);
    StrokePath(dc_);
}

void GdiCanvas::drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) {
    if (text.empty()) return;
    const std::wstring wide = Widen(text);
    Selected selected(dc_, CreateFontFor(font));
    SetTextColor(dc_, Colour(color));
    ExtTextOutW(dc_, GdiUnits(x), GdiUnits(y), 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

TextMetrics GdiCanvas::measureText(const std::string& text, const FontSpec& font) {
    const std::wstring wide = Widen(text);
    FontSpec upright = font;
    upright.escapementDeg = 0;
    Selected selected(dc_, CreateFontFor(upright));
    SIZE extent{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return {static_cast<double>(extent.cx), static_cast<double>(metrics.tmAscent),
            static_cast<double>(metrics.tmDescent)};
}

}  // namespace tovrin::platform::win32
