// The numbers of the two metafile formats: record types, and the values their
// records carry for styles, modes, options and raster operations. The players read
// them; the tests write them.
#pragma once

#include <cstdint>

namespace tovrin::metafile {

// Enhanced metafile record types.
namespace emr {
enum Record : std::uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    EndOfFile = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    SelectClipPath = 67,
    AbortPath = 68,
    Comment = 70,
    FillRgn = 71,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SmallTextOut = 108,
    AlphaBlend = 114,
    TransparentBlt = 116,
};
constexpr std::uint32_t Signature = 0x464D4520;  // " EMF", in the header record
}  // namespace emr

// Windows metafile function numbers: the high byte is the parameter count of the
// call the record stands for.
namespace meta {
enum Function : std::uint16_t {
    EndOfFile = 0x0000,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    SetTextColor = 0x0209,
    SetTextAlign = 0x012E,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SaveDC = 0x001E,
    SetPixel = 0x041F,
    OffsetClipRgn = 0x0220,
    TextOut = 0x0521,
    Polygon = 0x0324,
    Polyline = 0x0325,
    RestoreDC = 0x0127,
    FillRegion = 0x0228,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    Chord = 0x0830,
    ExtTextOut = 0x0A32,
    SetDibToDev = 0x0D33,
    PolyPolygon = 0x0538,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
};

// The Windows metafile header's type word: kept in memory or on disk.
enum HeaderType : std::uint16_t { InMemory = 1, OnDisk = 2 };
// The first four bytes of a placeable metafile, before the Windows metafile header.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
}  // namespace meta

// Objects every device has; an enhanced metafile names one by its number with
// the high bit set.
namespace stock {
constexpr std::uint32_t Flag = 0x80000000;
enum Object : std::uint32_t {
    WhiteBrush = 0,
    LightGrayBrush = 1,
    GrayBrush = 2,
    DarkGrayBrush = 3,
    BlackBrush = 4,
    NullBrush = 5,
    WhitePen = 6,
    BlackPen = 7,
    NullPen = 8,
    OemFixedFont = 10,
    AnsiFixedFont = 11,
    AnsiVarFont = 12,
    SystemFont = 13,
    DeviceDefaultFont = 14,
    SystemFixedFont = 16,
    DefaultGuiFont = 17,
    DcBrush = 18,
    DcPen = 19,
};
}  // namespace stock

// Pen style codes: a line style, and for geometric pens an end cap and a join.
namespace pen {
enum Style : std::uint32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5,
    InsideFrame = 6,
    UserStyle = 7,
    Alternate = 8,
};
constexpr std::uint32_t StyleMask = 0x0000000F;
constexpr std::uint32_t EndCapMask = 0x00000F00, EndCapSquare = 0x00000100, EndCapFlat = 0x00000200;
constexpr std::uint32_t JoinMask = 0x0000F000, JoinBevel = 0x00001000, JoinMiter = 0x00002000;
constexpr std::uint32_t Geometric = 0x00010000;
}  // namespace pen

// Brush styles, and the hatches of a hatched brush.
namespace brush {
enum Style : std::uint32_t { Solid = 0, Null = 1, Hatched = 2, Pattern = 3 };
constexpr std::uint32_t LastHatch = 5;  // HS_DIAGCROSS
}  // namespace brush

// Raster operations of the blit records.
namespace rop {
enum Code : std::uint32_t {
    SrcCopy = 0x00CC0020,
    SrcAnd = 0x008800C6,
    SrcPaint = 0x00EE0086,
    SrcInvert = 0x00660046,
    NotSrcCopy = 0x00330008,
    DstInvert = 0x00550009,
    PatCopy = 0x00F00021,
    PatInvert = 0x005A0049,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
    NoOperation = 0x00AA0029,
};
}  // namespace rop

// Text alignment: whether the text moves the current position, and where its
// reference point lies across and up and down.
namespace align {
constexpr std::uint32_t UpdateCurrentPosition = 1;
constexpr std::uint32_t HorizontalMask = 6, Left = 0, Right = 2, Center = 6;
constexpr std::uint32_t VerticalMask = 24, Top = 0, Bottom = 8, Baseline = 24;
}  // namespace align

// Text record options.
namespace eto {
constexpr std::uint32_t Opaque = 0x0002, Clipped = 0x0004, GlyphIndex = 0x0010, NoRect = 0x0100, SmallChars = 0x0200,
                        Pdy = 0x2000;
}  // namespace eto

// The values of the mode records.
namespace bk {
enum Mode : std::uint32_t { Transparent = 1, Opaque = 2 };
}  // namespace bk
namespace fill {
enum Mode : std::uint32_t { Alternate = 1, Winding = 2 };
}  // namespace fill
namespace arcdir {
enum Direction : std::uint32_t { CounterClockwise = 1, Clockwise = 2 };
}  // namespace arcdir
namespace map {
enum Mode : int {
    Text = 1,
    LoMetric = 2,
    HiMetric = 3,
    LoEnglish = 4,
    HiEnglish = 5,
    Twips = 6,
    Isotropic = 7,
    Anisotropic = 8,
};
}  // namespace map
// How ModifyWorldTransform combines its matrix with the world transform.
namespace world {
enum Mode : std::uint32_t { Identity = 1, LeftMultiply = 2, RightMultiply = 3, Set = 4 };
}  // namespace world

// Point types of the PolyDraw records; CloseFigure is a flag on a line or curve point.
namespace point {
constexpr std::uint8_t CloseFigure = 1, LineTo = 2, BezierTo = 4, MoveTo = 6;
}  // namespace point

// AlphaBlend's alpha format flag: the source has premultiplied alpha of its own.
namespace blend {
constexpr std::uint8_t SourceAlpha = 1;
}  // namespace blend

}  // namespace tovrin::metafile
