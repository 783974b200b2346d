// Plays enhanced metafile records: each record's fields are read at their
// published offsets, every read checked against the record's size.
#include <algorithm>
#include <cmath>

#include "config/Utf8.h"
#include "config/metafile/CodePages.h"
#include "config/metafile/DibDecoder.h"
#include "config/metafile/MetafileBytes.h"
#include "config/metafile/MetafileConstants.h"
#include "config/metafile/Players.h"

namespace tovrin::metafile {

namespace {

// Where the records keep their fields, in bytes from the record's start. Every record
// opens with its type and size; the drawing records then with their bounds.
namespace field {
// These are consecutive 4-byte slots. For example, SetPixelV reads its point from First and Second
// and its colour from Third.
constexpr std::size_t First = 8, Second = 12, Third = 16, Fourth = 20;  // records of a few plain values
constexpr std::size_t ObjectIndex = 8;                                  // the object table slot a creating record fills
// A box is four 32-bit values (16 bytes). The arc points and corner sizes therefore start at 24,
// right after a box at 8.
constexpr std::size_t Box = 8, ArcStart = 24, ArcEnd = 32, CornerWidth = 24, CornerHeight = 28;
// The matrix is six 4-byte floats filling 8 to 31, so the combine mode follows at 32.
constexpr std::size_t Transform = 8, TransformMode = 32;  // ModifyWorldTransform: the matrix, how it combines
// The centre is two 32-bit integers at 8 to 15. The radius is read as unsigned and the two angles
// as floats.
constexpr std::size_t Centre = 8, Radius = 16, StartAngle = 20, SweepAngle = 24;  // AngleArc
}  // namespace field

// Poly records: bounds, the point count (or figure count, then total point count),
// the per-figure counts, the points.
namespace poly {
// The count follows the 16-byte bounds that start at 8.
constexpr std::size_t Count = 24, Points = 28;
// FigureCounts holds one 4-byte count per figure, and the points come straight after the last
// count.
constexpr std::size_t Figures = 24, TotalPoints = 28, FigureCounts = 32;
}  // namespace poly

// A bitmap's four fields: header offset and size, rows offset and size.
namespace bitmap {
// These offsets are relative to the field block passed to BitmapAt, not to the start of the
// record.
constexpr std::size_t HeaderAt = 0, HeaderSize = 4, RowsAt = 8, RowsSize = 12;
}  // namespace bitmap

// BitBlt, StretchBlt, AlphaBlend, TransparentBlt: bounds, destination box, the raster
// operation (AlphaBlend: its blend function), source origin, source transform and
// background, the bitmap, and (all but BitBlt) the source size.
namespace blit {
constexpr std::size_t Dest = 24, DestWidth = 32, DestHeight = 36, Rop = 40, SourceX = 44, SourceY = 48;
// AlphaBlend keeps its blend function in the four bytes where the other blits keep Rop. The
// constant alpha and alpha-format bytes are two of those bytes.
constexpr std::size_t ConstantAlpha = 42, AlphaFormat = 43;
// The four bitmap fields occupy 84 to 99, so the source size follows at 100 and 104.
constexpr std::size_t Bitmap = 84, SourceWidth = 100, SourceHeight = 104;
}  // namespace blit

// StretchDIBits and SetDIBitsToDevice: bounds, destination origin, source box, the
// bitmap; then StretchDIBits' raster operation and destination size, or
// SetDIBitsToDevice's band of scan lines.
namespace dibits {
constexpr std::size_t Dest = 24, SourceX = 32, SourceY = 36, SourceWidth = 40, SourceHeight = 44, Bitmap = 48;
constexpr std::size_t Rop = 68, DestWidth = 72, DestHeight = 76;
// These deliberately reuse the offsets of Rop and DestWidth, because SetDIBitsToDevice keeps its
// band of scan lines where StretchDIBits keeps those fields.
constexpr std::size_t StartScan = 68, Scans = 72;
}  // namespace dibits

// A logical font: height, width, escapement, orientation, weight, the italic,
// underline, strike-out and character set bytes, four more, then the face name.
namespace font {
// These offsets are relative to where FontAt is told the logical font starts.
constexpr std::size_t Height = 0, Escapement = 8, Weight = 16, Italic = 20, Underline = 21, StrikeOut = 22,
                      Charset = 23, Face = 28;
// The face name is at most 32 UTF-16 units (64 bytes) and ends early at the first zero unit.
constexpr std::size_t FaceChars = 32;
// 8 bytes of type and size plus the 4-byte object index.
constexpr std::size_t InRecord = 12;  // ExtCreateFontIndirectW's, after the object index
}  // namespace font

// A text's 40-byte description: reference point, character count, string offset,
// options, rectangle, advances offset (offsets count from the record's start).
namespace text {
constexpr std::size_t Reference = 0, Count = 8, String = 12, Options = 16, Rect = 20, Advances = 36;
constexpr std::size_t Size = 40;
// ExtTextOut: bounds, graphics mode and scales, then one text. PolyTextOut: the
// same, a count, then that many texts.
constexpr std::size_t ExtText = 36, PolyCount = 36, PolyTexts = 40;
// SmallTextOut: reference point, count, options, graphics mode and scales, the
// rectangle unless NoRect says there is none, the characters.
constexpr std::size_t SmallReference = 8, SmallCount = 16, SmallOptions = 20, SmallRest = 36;
}  // namespace text

// Pens: CreatePen's style, width and colour; ExtCreatePen's style, width, brush style
// and colour.
namespace pens {
constexpr std::size_t Style = 12, Width = 16, Color = 24;
// ExtCreatePen places its style 16 bytes further on than CreatePen does.
constexpr std::size_t ExtStyle = 28, ExtWidth = 32, ExtBrushStyle = 36, ExtColor = 40;
}  // namespace pens

// CreateBrushIndirect: style, colour, hatch. The pattern brushes: usage, then the bitmap.
namespace brushes {
constexpr std::size_t Style = 12, Color = 16, Hatch = 20;
// This is the start of the four bitmap fields, which follow the usage value at 12.
constexpr std::size_t Bitmap = 16;
}  // namespace brushes

// ExtSelectClipRgn: data size, mode, the region. FillRgn and PaintRgn: bounds, data
// size, (FillRgn) the brush, the region. A region is a 32-byte header (its rectangle
// count at 8), then the rectangles.
namespace regions {
constexpr std::size_t ClipSize = 8, ClipMode = 12, ClipData = 16;
constexpr std::size_t DataSize = 24, FillBrush = 28, FillData = 32, PaintData = 28;
// Each rectangle is four 32-bit values, matching BoxAt.
constexpr std::size_t HeaderSize = 32, RectCount = 8, RectSize = 16;
}  // namespace regions

// Each point is either two 16-bit or two 32-bit signed values. The position is checked first, so
// r.size() - at cannot wrap. The count is then compared by division, so count * each cannot
// overflow. For example, a 44-byte record with 8-byte points from 28 holds at most 2 points. The
// budget is charged before anything is allocated.
std::vector<PointF> Points(const RecordBytes& r, std::size_t at, std::uint32_t count, bool small,
                           PlaybackBudget& budget) {
    std::size_t each = small ? 4 : 8;
    Require(r.has(at, 0) && count <= (r.size() - at) / each, "more points than the record holds");
    budget.chargeSteps(count);
    std::vector<PointF> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t p = at + i * each;
        if (small) points.push_back({static_cast<double>(r.i16(p)), static_cast<double>(r.i16(p + 2))});
        else points.push_back({static_cast<double>(r.i32(p)), static_cast<double>(r.i32(p + 4))});
    }
    return points;
}

std::vector<PointF> PolyPoints(const RecordBytes& r, bool small, PlaybackBudget& budget) {
    return Points(r, poly::Points, r.u32(poly::Count), small, budget);
}

// The figure counts are checked against the bytes after offset 32, and the total point count is
// checked inside Points. Each figure then takes the next n points in order. For example, 2 figures
// with counts 3 and 4 and a total of 7 read the points from 40: the first 3 go to one figure, the
// next 4 to the other. Points beyond the sum of the counts are dropped.
std::vector<std::vector<PointF>> PolyPolyPoints(const RecordBytes& r, bool small, PlaybackBudget& budget) {
    std::uint32_t figures = r.u32(poly::Figures), total = r.u32(poly::TotalPoints);
    Require(figures <= (r.size() - poly::FigureCounts) / 4, "more figures than the record holds");
    budget.chargeSteps(figures);
    std::size_t pointsAt = poly::FigureCounts + std::size_t{figures} * 4;
    auto all = Points(r, pointsAt, total, small, budget);
    std::vector<std::vector<PointF>> out;
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < figures; ++i) {
        std::uint32_t n = r.u32(poly::FigureCounts + std::size_t{i} * 4);
        // used never exceeds all.size(), so this subtraction cannot wrap.
        Require(n <= all.size() - used, "figures hold more points than the record");
        out.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(used),
                         all.begin() + static_cast<std::ptrdiff_t>(used + n));
        used += n;
    }
    return out;
}

Box BoxAt(const RecordBytes& r, std::size_t at) {
    return {static_cast<double>(r.i32(at)), static_cast<double>(r.i32(at + 4)), static_cast<double>(r.i32(at + 8)),
            static_cast<double>(r.i32(at + 12))};
}

PointF PointAt(const RecordBytes& r, std::size_t at) {
    return {static_cast<double>(r.i32(at)), static_cast<double>(r.i32(at + 4))};
}

Matrix TransformAt(const RecordBytes& r, std::size_t at) {
    return {r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16), r.f32(at + 20)};
}

// The bitmap whose four fields a record keeps at fieldsAt, each checked.
std::optional<DecodedDib> BitmapAt(const RecordBytes& r, std::size_t fieldsAt, PlaybackBudget& budget,
                                   DibAlpha alpha = DibAlpha::Ignore) {
    std::uint32_t offBmi = r.u32(fieldsAt + bitmap::HeaderAt), cbBmi = r.u32(fieldsAt + bitmap::HeaderSize);
    std::uint32_t offBits = r.u32(fieldsAt + bitmap::RowsAt), cbBits = r.u32(fieldsAt + bitmap::RowsSize);
    // A header size of 0 means the record carries no bitmap. Callers test this same field to tell
    // "no bitmap" apart from a bitmap that failed to decode.
    if (cbBmi == 0) return std::nullopt;
    return DecodeDib(r.slice(offBmi, cbBmi), r.slice(offBits, cbBits), budget, alpha);
}

RegionObject RegionAt(const RecordBytes& r, std::size_t at, std::uint32_t dataSize, PlaybackBudget& budget) {
    // The data must hold at least the 32-byte header and lie inside the record. The rectangle
    // count is then bounded by the bytes after the header. For example, 64 bytes of data allow (64
    // - 32) / 16 = 2 rectangles.
    Require(dataSize >= regions::HeaderSize && r.has(at, dataSize), "region data past the end of the record");
    std::uint32_t count = r.u32(at + regions::RectCount);
    Require(count <= (dataSize - regions::HeaderSize) / regions::RectSize,
            "more region rectangles than the region holds");
    budget.chargeSteps(count);
    RegionObject region;
    for (std::uint32_t i = 0; i < count; ++i) {
        Box b = BoxAt(r, at + regions::HeaderSize + std::size_t{i} * regions::RectSize);
        region.boxes.push_back({b.left, b.top, b.right, b.bottom});
    }
    return region;
}

// Each field is read at its offset from `at`. The face name is converted one UTF-16 unit at a time
// into UTF-8.
FontObject FontAt(const RecordBytes& r, std::size_t at) {
    FontObject f;
    f.height = r.i32(at + font::Height);
    f.escapement = r.i32(at + font::Escapement);
    f.weight = r.i32(at + font::Weight);
    f.italic = r.u8(at + font::Italic) != 0;
    f.underline = r.u8(at + font::Underline) != 0;
    f.strikeOut = r.u8(at + font::StrikeOut) != 0;
    f.charset = r.u8(at + font::Charset);
    f.face.clear();
    for (std::size_t i = 0; i < font::FaceChars; ++i) {
        char16_t c = r.u16(at + font::Face + i * 2);
        if (c == 0) break;
        utf8::Append(f.face, c);
    }
    return f;
}

// One text of a text record, described at `at`.
void TextAt(const RecordBytes& r, std::size_t at, DeviceContext& dc, bool wide) {
    TextRun run;
    run.reference = PointAt(r, at + text::Reference);
    std::uint32_t count = r.u32(at + text::Count), offString = r.u32(at + text::String);
    run.options = r.u32(at + text::Options);
    Box rect = BoxAt(r, at + text::Rect);
    std::uint32_t offDx = r.u32(at + text::Advances);
    // The count is bounded by the record size before the budget is charged. Wide text reads 2
    // bytes per character, narrow text 1 byte per character, decoded with the selected font's
    // character set.
    Require(count <= r.size(), "text longer than its record");
    dc.budget().chargeSteps(count);
    DecodedText decoded = wide ? DecodeUtf16Text(r.slice(offString, std::size_t{count} * 2))
                               : DecodeAnsiText(r.slice(offString, count), dc.state().font.charset);
    if (offDx != 0) {
        // With ETO_PDY each character has an x and a y advance.
        std::size_t step = (run.options & eto::Pdy) ? 8 : 4;
        Require(r.has(offDx, std::size_t{count} * step), "text advances past the end of the record");
        std::size_t unit = 0;
        for (std::size_t units : decoded.unitsPerChar) {
            double advance = 0;
            for (std::size_t k = 0; k < units; ++k, ++unit) advance += r.i32(offDx + unit * step);
            run.advances.push_back(advance);
        }
    }
    // The rectangle is kept only when NoRect is clear. Otherwise run.rect stays as TextRun
    // initialises it.
    if (!(run.options & eto::NoRect)) run.rect = rect;
    // Glyph numbers of a font we do not have say nothing about the characters:
    // only the opaque rectangle is drawn for them.
    if (!(run.options & eto::GlyphIndex)) run.chars = std::move(decoded.chars);
    else run.advances.clear();
    dc.textOut(run);
}

// ExtTextOut records hold exactly one text description, starting at 36.
void ExtTextOut(const RecordBytes& r, DeviceContext& dc, bool wide) { TextAt(r, text::ExtText, dc, wide); }

// The text count is bounded by how many 40-byte descriptions fit after offset 40. Each text is
// then drawn in turn against the same device state, and each one also charges its own characters.
void PolyTextOut(const RecordBytes& r, DeviceContext& dc, bool wide) {
    std::uint32_t count = r.u32(text::PolyCount);
    Require(count <= (r.size() - text::PolyTexts) / text::Size, "more texts than the record holds");
    dc.budget().chargeSteps(count);
    for (std::uint32_t i = 0; i < count; ++i) TextAt(r, text::PolyTexts + std::size_t{i} * text::Size, dc, wide);
}

// The characters start at 52 when a rectangle is present and at 36 when NoRect is set. SmallChars
// selects one byte per character in the font's character set; otherwise the characters are UTF-16.
// No advances are read, so run.advances stays empty.
void PlaySmallTextOut(const RecordBytes& r, DeviceContext& dc) {
    TextRun run;
    run.reference = PointAt(r, text::SmallReference);
    std::uint32_t count = r.u32(text::SmallCount);
    run.options = r.u32(text::SmallOptions);
    std::size_t at = text::SmallRest;
    if (!(run.options & eto::NoRect)) {
        run.rect = BoxAt(r, at);
        at += 16;
    }
    Require(count <= r.size(), "text longer than its record");
    dc.budget().chargeSteps(count);
    DecodedText decoded = (run.options & eto::SmallChars) ? DecodeAnsiText(r.slice(at, count), dc.state().font.charset)
                                                          : DecodeUtf16Text(r.slice(at, std::size_t{count} * 2));
    run.chars = std::move(decoded.chars);
    dc.textOut(run);
}

// One type byte follows the points for each point. figureStart begins at the current position, so
// a close flag before any MoveTo returns to where drawing started. A BezierTo consumes three
// points, and its close flag is tested on the third of them, because i has already moved on. A
// BezierTo with fewer than three points left is dropped.
void PlayPolyDraw(const RecordBytes& r, DeviceContext& dc, bool small) {
    auto points = PolyPoints(r, small, dc.budget());
    std::size_t typesAt = poly::Points + points.size() * (small ? 4 : 8);
    auto types = r.slice(typesAt, points.size());
    PointF figureStart = dc.state().current;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::uint8_t t = types[i] & ~point::CloseFigure;
        if (t == point::MoveTo) {
            dc.moveTo(points[i]);
            figureStart = points[i];
        } else if (t == point::LineTo) {
            dc.lineTo(points[i]);
        } else if (t == point::BezierTo && i + 2 < points.size()) {
            dc.polyBezierTo({points[i], points[i + 1], points[i + 2]});
            i += 2;
        }
        if (types[i] & point::CloseFigure) {
            dc.lineTo(figureStart);
            dc.closeFigure();
        }
    }
}

// BitBlt reuses the destination size as its source size, while the others read their own source
// size. With no bitmap, BitBlt and StretchBlt fill the destination through the raster operation,
// and AlphaBlend and TransparentBlt draw nothing.
void DrawBlit(const RecordBytes& r, DeviceContext& dc, std::uint32_t type) {
    PointF origin = PointAt(r, blit::Dest);
    int cxDest = r.i32(blit::DestWidth), cyDest = r.i32(blit::DestHeight);
    Box dest{origin.x, origin.y, origin.x + cxDest, origin.y + cyDest};
    std::uint32_t rop = r.u32(blit::Rop);
    int xSrc = r.i32(blit::SourceX), ySrc = r.i32(blit::SourceY);
    int cxSrc = cxDest, cySrc = cyDest;
    if (type != emr::BitBlt) {
        cxSrc = r.i32(blit::SourceWidth);
        cySrc = r.i32(blit::SourceHeight);
    }
    // Only a header size of 0 counts as "no bitmap". A bitmap that is present but fails to decode
    // returns at the next check without any pattern fill.
    if (r.u32(blit::Bitmap + bitmap::HeaderSize) == 0) {  // no bitmap
        if (type != emr::AlphaBlend && type != emr::TransparentBlt) dc.patternBlit(dest, rop);
        return;
    }
    DibAlpha alpha = (type == emr::AlphaBlend && (r.u8(blit::AlphaFormat) & blend::SourceAlpha))
                         ? DibAlpha::Premultiplied
                         : DibAlpha::Ignore;
    auto dib = BitmapAt(r, blit::Bitmap, dc.budget(), alpha);
    if (!dib) return;
    if (type == emr::AlphaBlend) {
        std::uint8_t constant = r.u8(blit::ConstantAlpha);
        // The constant alpha scales each pixel's alpha. For example, alpha 200 with a constant of
        // 128 gives 200 * 128 / 255 = 100.
        for (auto& p : dib->pixels.pixels) p.a = static_cast<std::uint8_t>(p.a * constant / 255);
        rop = rop::SrcCopy;
    } else if (type == emr::TransparentBlt) {
        // TransparentBlt keeps its key colour in the Rop slot. Pixels whose colour matches it
        // exactly become fully transparent, and the bitmap is then copied as is.
        platform::Rgba key = ColorFromRef(rop);
        for (auto& p : dib->pixels.pixels)
            if (p.r == key.r && p.g == key.g && p.b == key.b) p.a = 0;
        rop = rop::SrcCopy;
    }
    dc.drawBitmap(dib->pixels, dest, xSrc, ySrc, cxSrc, cySrc, rop);
}

// ySrc is a long long so the flip below cannot overflow. A declared bitmap that fails to decode
// draws nothing. Only a record with no bitmap at all falls back to the pattern fill.
void StretchDibBits(const RecordBytes& r, DeviceContext& dc) {
    PointF origin = PointAt(r, dibits::Dest);
    int xSrc = r.i32(dibits::SourceX);
    long long ySrc = r.i32(dibits::SourceY);
    int cxSrc = r.i32(dibits::SourceWidth), cySrc = r.i32(dibits::SourceHeight);
    std::uint32_t rop = r.u32(dibits::Rop);
    Box dest{origin.x, origin.y, origin.x + r.i32(dibits::DestWidth), origin.y + r.i32(dibits::DestHeight)};
    auto dib = BitmapAt(r, dibits::Bitmap, dc.budget());
    if (!dib) {
        if (r.u32(dibits::Bitmap + bitmap::HeaderSize) == 0) dc.patternBlit(dest, rop);
        return;
    }
    // A bottom-up bitmap counts its source rows from the bottom.
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - cySrc;
    dc.drawBitmap(dib->pixels, dest, xSrc, ySrc, cxSrc, cySrc, rop);
}

// The header is rewritten to the band's row count, so the decoder expects only the rows the record
// carries. ySrc is then moved into the band and flipped within it. For example, startScan 50,
// scans 25, ySrc 60 and cySrc 10 give 10, then 25 - 10 - 10 = 5 for a bottom-up band.
void SetDibitsToDevice(const RecordBytes& r, DeviceContext& dc) {
    int xSrc = r.i32(dibits::SourceX);
    long long ySrc = r.i32(dibits::SourceY);
    int cxSrc = r.i32(dibits::SourceWidth), cySrc = r.i32(dibits::SourceHeight);
    std::uint32_t startScan = r.u32(dibits::StartScan), scans = r.u32(dibits::Scans);
    const std::size_t fields = dibits::Bitmap;
    if (r.u32(fields + bitmap::HeaderSize) == 0) return;
    // The record carries only the band of scan lines from startScan on.
    auto header = WithRows(r.slice(r.u32(fields + bitmap::HeaderAt), r.u32(fields + bitmap::HeaderSize)), scans);
    auto dib =
        DecodeDib(header, r.slice(r.u32(fields + bitmap::RowsAt), r.u32(fields + bitmap::RowsSize)), dc.budget());
    if (!dib) return;
    if (scans != 0) ySrc -= startScan;
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - cySrc;
    // The destination size is in pixels of the reference device, not logical units.
    Matrix pw = dc.pageAndWorld();
    // A zero scale would divide by zero below, so nothing is drawn. Otherwise the destination
    // spans cxSrc / xx logical units: for example, 100 pixels at a scale of 2 cover 50.
    if (pw.xx == 0 || pw.yy == 0) return;
    PointF origin = PointAt(r, dibits::Dest);
    dc.drawBitmap(dib->pixels, {origin.x, origin.y, origin.x + cxSrc / pw.xx, origin.y + cySrc / pw.yy}, xSrc, ySrc,
                  cxSrc, cySrc, rop::SrcCopy);
}

// A mono brush is first decoded as black and white. If that fails, for example because the bitmap
// is not one bit deep, the ordinary decode with the bitmap's own colours is used and monochrome
// stays false. With no usable bitmap the brush becomes Null. The pixels are held by a shared_ptr,
// so copies of the brush share one raster.
BrushObject PatternBrushAt(const RecordBytes& r, bool monochrome, PlaybackBudget& budget) {
    BrushObject brush;
    std::optional<DecodedDib> dib;
    const std::size_t fields = brushes::Bitmap;
    if (monochrome && r.u32(fields + bitmap::HeaderSize) != 0) {
        dib = DecodeMonochromeDib(r.slice(r.u32(fields + bitmap::HeaderAt), r.u32(fields + bitmap::HeaderSize)),
                                  r.slice(r.u32(fields + bitmap::RowsAt), r.u32(fields + bitmap::RowsSize)), budget);
        brush.monochrome = dib.has_value();
    }
    if (!dib) dib = BitmapAt(r, fields, budget);
    if (!dib) {
        brush.kind = BrushObject::Kind::Null;
        return brush;
    }
    brush.kind = BrushObject::Kind::Pattern;
    brush.pattern = std::make_shared<platform::Raster>(std::move(dib->pixels));
    return brush;
}

// Width, cap and join are read only for geometric pens, so a cosmetic pen keeps width 0. A null
// brush style overrides whatever line style the style code gives.
PenObject ExtendedPenAt(const RecordBytes& r) {
    std::uint32_t style = r.u32(pens::ExtStyle);
    PenObject pen;
    pen.style = PenStyleFromCode(style);
    pen.geometric = (style & pen::Geometric) != 0;
    pen.width = pen.geometric ? r.u32(pens::ExtWidth) : 0;
    if (r.u32(pens::ExtBrushStyle) == brush::Null) pen.style = PenObject::Style::Null;  // a null brush draws nothing
    pen.color = ColorFromRef(r.u32(pens::ExtColor));
    if (pen.geometric) {
        pen.cap = PenCapFromCode(style);
        pen.join = PenJoinFromCode(style);
    }
    return pen;
}

// Records ending in 16 share their handler with the 32-bit form, differing only in the small flag.
// Some records write the state s directly; the others go through dc.
void PlayRecord(std::uint32_t type, const RecordBytes& r, DeviceContext& dc) {
    DeviceState& s = dc.state();
    switch (type) {
        case emr::PolyBezier:
        case emr::PolyBezier16: dc.polyBezier(PolyPoints(r, type == emr::PolyBezier16, dc.budget())); break;
        case emr::Polygon:
        case emr::Polygon16: dc.polygon(PolyPoints(r, type == emr::Polygon16, dc.budget())); break;
        case emr::Polyline:
        case emr::Polyline16: dc.polyline(PolyPoints(r, type == emr::Polyline16, dc.budget())); break;
        case emr::PolyBezierTo:
        case emr::PolyBezierTo16: dc.polyBezierTo(PolyPoints(r, type == emr::PolyBezierTo16, dc.budget())); break;
        case emr::PolylineTo:
        case emr::PolylineTo16: dc.polylineTo(PolyPoints(r, type == emr::PolylineTo16, dc.budget())); break;
        case emr::PolyPolyline:
        case emr::PolyPolyline16: dc.polyPolyline(PolyPolyPoints(r, type == emr::PolyPolyline16, dc.budget())); break;
        case emr::PolyPolygon:
        case emr::PolyPolygon16: dc.polyPolygon(PolyPolyPoints(r, type == emr::PolyPolygon16, dc.budget())); break;
        case emr::PolyDraw:
        case emr::PolyDraw16: PlayPolyDraw(r, dc, type == emr::PolyDraw16); break;
        case emr::SetWindowExtEx: dc.setWindowExt(r.i32(field::First), r.i32(field::Second)); break;
        case emr::SetWindowOrgEx: dc.setWindowOrg(r.i32(field::First), r.i32(field::Second)); break;
        case emr::SetViewportExtEx: dc.setViewportExt(r.i32(field::First), r.i32(field::Second)); break;
        case emr::SetViewportOrgEx: dc.setViewportOrg(r.i32(field::First), r.i32(field::Second)); break;
        case emr::ScaleViewportExtEx:
            dc.scaleViewportExt(r.i32(field::First), r.i32(field::Second), r.i32(field::Third), r.i32(field::Fourth));
            break;
        case emr::ScaleWindowExtEx:
            dc.scaleWindowExt(r.i32(field::First), r.i32(field::Second), r.i32(field::Third), r.i32(field::Fourth));
            break;
        case emr::SetPixelV: dc.setPixel(PointAt(r, field::First), ColorFromRef(r.u32(field::Third))); break;
        case emr::SetMapMode: dc.setMapMode(static_cast<int>(r.u32(field::First))); break;
        case emr::SetBkMode: s.opaqueBackground = r.u32(field::First) == bk::Opaque; break;
        case emr::SetPolyFillMode: s.windingFill = r.u32(field::First) == fill::Winding; break;
        case emr::SetTextAlign: s.textAlign = r.u32(field::First); break;
        case emr::SetTextColor: s.textColor = ColorFromRef(r.u32(field::First)); break;
        case emr::SetBkColor: s.backgroundColor = ColorFromRef(r.u32(field::First)); break;
        case emr::OffsetClipRgn: dc.offsetClip(r.i32(field::First), r.i32(field::Second)); break;
        case emr::MoveToEx: dc.moveTo(PointAt(r, field::First)); break;
        case emr::LineTo: dc.lineTo(PointAt(r, field::First)); break;
        case emr::ExcludeClipRect: dc.excludeClipRect(BoxAt(r, field::Box)); break;
        case emr::IntersectClipRect: dc.intersectClipRect(BoxAt(r, field::Box)); break;
        case emr::SaveDC: dc.saveState(); break;
        case emr::RestoreDC: dc.restoreState(r.i32(field::First)); break;
        case emr::SetWorldTransform: dc.setWorldTransform(TransformAt(r, field::Transform)); break;
        case emr::ModifyWorldTransform:
            dc.modifyWorldTransform(TransformAt(r, field::Transform), r.u32(field::TransformMode));
            break;
        case emr::SelectObject: dc.selectObject(r.u32(field::First)); break;
        case emr::DeleteObject: dc.deleteObject(r.u32(field::First)); break;
        case emr::CreatePen: {
            PenObject pen;
            pen.style = PenStyleFromCode(r.u32(pens::Style));
            pen.width = r.i32(pens::Width);
            pen.color = ColorFromRef(r.u32(pens::Color));
            dc.putObject(r.u32(field::ObjectIndex), pen);
            break;
        }
        case emr::ExtCreatePen: dc.putObject(r.u32(field::ObjectIndex), ExtendedPenAt(r)); break;
        case emr::CreateBrushIndirect:
            dc.putObject(r.u32(field::ObjectIndex),
                         BrushFromCodes(r.u32(brushes::Style), r.u32(brushes::Color), r.u32(brushes::Hatch)));
            break;
        case emr::CreateMonoBrush: dc.putObject(r.u32(field::ObjectIndex), PatternBrushAt(r, true, dc.budget())); break;
        case emr::CreateDibPatternBrushPt:
            dc.putObject(r.u32(field::ObjectIndex), PatternBrushAt(r, false, dc.budget()));
            break;
        case emr::ExtCreateFontIndirectW: dc.putObject(r.u32(field::ObjectIndex), FontAt(r, font::InRecord)); break;
        // The slot is filled with an empty palette object; the palette's entries are not read.
        case emr::CreatePalette: dc.putObject(r.u32(field::ObjectIndex), PaletteObject{}); break;
        case emr::AngleArc:
            dc.angleArc(PointAt(r, field::Centre), r.u32(field::Radius), r.f32(field::StartAngle),
                        r.f32(field::SweepAngle));
            break;
        case emr::Ellipse: dc.ellipse(BoxAt(r, field::Box)); break;
        case emr::Rectangle: dc.rectangle(BoxAt(r, field::Box)); break;
        case emr::RoundRect:
            dc.roundRect(BoxAt(r, field::Box), r.i32(field::CornerWidth), r.i32(field::CornerHeight));
            break;
        case emr::Arc:
            dc.arc(ArcKind::Arc, BoxAt(r, field::Box), PointAt(r, field::ArcStart), PointAt(r, field::ArcEnd));
            break;
        case emr::Chord:
            dc.arc(ArcKind::Chord, BoxAt(r, field::Box), PointAt(r, field::ArcStart), PointAt(r, field::ArcEnd));
            break;
        case emr::Pie:
            dc.arc(ArcKind::Pie, BoxAt(r, field::Box), PointAt(r, field::ArcStart), PointAt(r, field::ArcEnd));
            break;
        case emr::ArcTo: dc.arcTo(BoxAt(r, field::Box), PointAt(r, field::ArcStart), PointAt(r, field::ArcEnd)); break;
        case emr::SetArcDirection: s.clockwiseArcs = r.u32(field::First) == arcdir::Clockwise; break;
        case emr::BeginPath: dc.beginPath(); break;
        case emr::EndPath: dc.endPath(); break;
        case emr::CloseFigure: dc.closeFigure(); break;
        case emr::FillPath: dc.fillPath(); break;
        case emr::StrokeAndFillPath: dc.strokeAndFillPath(); break;
        case emr::StrokePath: dc.strokePath(); break;
        case emr::AbortPath: dc.abortPath(); break;
        case emr::SelectClipPath:
            // The mode is clamped rather than rejected, so any value maps to a ClipMode: 0 becomes
            // 1 and 9 becomes 5.
            dc.selectClipPath(static_cast<ClipMode>(std::clamp<std::uint32_t>(r.u32(field::First), 1, 5)));
            break;
        case emr::ExtSelectClipRgn: {
            std::uint32_t size = r.u32(regions::ClipSize), mode = r.u32(regions::ClipMode);
            // Unlike SelectClipPath, an out-of-range mode here ignores the record. An empty region
            // only matters for mode 5, which resets the clip.
            if (mode < 1 || mode > 5) break;
            if (size == 0) {
                if (mode == 5) dc.resetClip();
                break;
            }
            dc.combineClip(dc.regionPath(RegionAt(r, regions::ClipData, size, dc.budget()), true),
                           platform::FillRule::Winding, static_cast<ClipMode>(mode));
            break;
        }
        case emr::FillRgn: {
            // A missing slot, or one holding something other than a brush, draws nothing, and the
            // region is then never parsed.
            const GdiObject* o = dc.object(r.u32(regions::FillBrush));
            const BrushObject* brush = o ? std::get_if<BrushObject>(o) : nullptr;
            if (brush)
                dc.fillRegion(
                    dc.regionPath(RegionAt(r, regions::FillData, r.u32(regions::DataSize), dc.budget()), true), *brush);
            break;
        }
        case emr::PaintRgn:
            // PaintRgn fills with the brush currently selected in the state, not one named by the
            // record.
            dc.fillRegion(dc.regionPath(RegionAt(r, regions::PaintData, r.u32(regions::DataSize), dc.budget()), true),
                          s.brush);
            break;
        case emr::BitBlt:
        case emr::StretchBlt:
        case emr::AlphaBlend:
        case emr::TransparentBlt: DrawBlit(r, dc, type); break;
        case emr::StretchDIBits: StretchDibBits(r, dc); break;
        case emr::SetDIBitsToDevice: SetDibitsToDevice(r, dc); break;
        case emr::ExtTextOutA: ExtTextOut(r, dc, false); break;
        case emr::ExtTextOutW: ExtTextOut(r, dc, true); break;
        case emr::PolyTextOutA: PolyTextOut(r, dc, false); break;
        case emr::PolyTextOutW: PolyTextOut(r, dc, true); break;
        case emr::SmallTextOut: PlaySmallTextOut(r, dc); break;
        default: break;  // comments (EMF+ included), palettes, colour management and the like
    }
}

}  // namespace

std::optional<PlaybackFault> PlayEnhancedRecords(const MetafileRecords& metafile, DeviceContext& dc) {
    // PlayRecord and the end-of-file record type are handed to PlayRecords, whose fault, if any,
    // is returned.
    return PlayRecords(metafile, emr::EndOfFile, &PlayRecord, dc);
}

}  // namespace tovrin::metafile
