// Record numbers of the published metafile formats that the tests write.
#pragma once

#include <cstdint>

namespace tovrin::test {

namespace emr {
// Enhanced-metafile record types are 32 bits wide, because each record opens with a 32-bit type
// and then a 32-bit byte size. Only the types the tests write are listed, so the numbers skip.
enum : std::uint32_t {
    PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6, PolyPolygon = 8,
    SetWindowExtEx = 9, SetWindowOrgEx = 10, SetViewportExtEx = 11, SetViewportOrgEx = 12, SetMapMode = 17,
    SetBkMode = 18, SetPolyFillMode = 19, SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25, MoveToEx = 27,
    ExcludeClipRect = 29, IntersectClipRect = 30, SaveDC = 33, RestoreDC = 34, SetWorldTransform = 35,
    ModifyWorldTransform = 36, SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40,
    Ellipse = 42, Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, LineTo = 54,
    SetArcDirection = 57, BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63,
    StrokePath = 64, SelectClipPath = 67, Comment = 70, ExtSelectClipRgn = 75, BitBlt = 76, StretchDIBits = 81,
    ExtCreateFontIndirectW = 82, ExtTextOutA = 83, ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86,
    Polyline16 = 87, PolyPolygon16 = 91, CreateDibPatternBrushPt = 94, ExtCreatePen = 95,
};
// Stock handles set the top bit over a small index, so NullBrush comes out as 0x80000005. They are
// held as std::int64_t so they pass unchanged through the 64-bit value lists that record writers
// take, and the cast to 32 bits keeps that top bit.
constexpr std::int64_t Stock = 0x80000000;
constexpr std::int64_t NullBrush = Stock | 5, BlackBrush = Stock | 4, NullPen = Stock | 8;
}  // namespace emr

namespace meta {
// Windows-metafile function numbers are 16 bits, because a record stores its function as one word
// right after its 32-bit size counted in words.
enum : std::uint16_t {
    SetBkColor = 0x0201, SetBkMode = 0x0102, SetMapMode = 0x0103, SetPolyFillMode = 0x0106,
    SetTextColor = 0x0209, SetTextAlign = 0x012E, SetWindowOrg = 0x020B, SetWindowExt = 0x020C, LineTo = 0x0213,
    MoveTo = 0x0214, IntersectClipRect = 0x0416, Arc = 0x0817, Ellipse = 0x0418, Pie = 0x081A, Rectangle = 0x041B,
    RoundRect = 0x061C, PatBlt = 0x061D, SaveDC = 0x001E, TextOut = 0x0521, Polygon = 0x0324, Polyline = 0x0325,
    RestoreDC = 0x0127, SelectClipRegion = 0x012C, SelectObject = 0x012D, Chord = 0x0830, ExtTextOut = 0x0A32,
    PolyPolygon = 0x0538, DibBitBlt = 0x0940, DibStretchBlt = 0x0B41, DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43, DeleteObject = 0x01F0, CreatePalette = 0x00F7, CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC, CreateRegion = 0x06FF,
};
}  // namespace meta

}  // namespace tovrin::test
