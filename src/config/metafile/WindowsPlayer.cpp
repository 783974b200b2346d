// Plays Windows metafile records. Parameters are 16-bit words stored in reverse
// order of the call's arguments; every read is checked against the record's size.
#include <algorithm>

#include "config/metafile/CodePages.h"
#include "config/metafile/DibDecoder.h"
#include "config/metafile/MetafileBytes.h"
#include "config/metafile/MetafileConstants.h"
#include "config/metafile/Players.h"

namespace tovrin::metafile {

namespace {

// Parameters are 16-bit words after the record's size (4 bytes) and function (2),
// numbered here from the first stored, which is the call's last argument.
constexpr std::size_t ParamsAt = 6;
constexpr std::size_t WordAt(std::size_t word) { return ParamsAt + 2 * word; }

double SignedWord(const RecordBytes& r, std::size_t word) { return r.i16(WordAt(word)); }
std::uint16_t Word(const RecordBytes& r, std::size_t word) { return r.u16(WordAt(word)); }
std::uint32_t Long(const RecordBytes& r, std::size_t word) { return r.u32(WordAt(word)); }

// Where the records keep their parameters, by word number.
namespace word {
constexpr std::size_t Value = 0;  // the one value of a mode, alignment or object record
constexpr std::size_t Color = 0;  // a colour reference, two words
constexpr std::size_t Point = 0;  // y, then x
constexpr std::size_t Box = 0;    // bottom, right, top, left
// ScaleWindowExt, ScaleViewportExt.
constexpr std::size_t YDenom = 0, YNum = 1, XDenom = 2, XNum = 3;
// Arc, Pie, Chord: end point, start point, box.
constexpr std::size_t ArcEnd = 0, ArcStart = 2, ArcBox = 4;
// RoundRect: corner height and width, box.
constexpr std::size_t CornerHeight = 0, CornerWidth = 1, RoundBox = 2;
// SetPixel: colour, point.
constexpr std::size_t PixelPoint = 2;
// Polygon, Polyline: point count, points. PolyPolygon: figure count, per-figure counts.
constexpr std::size_t PointCount = 0, Points = 1, Figures = 0, FigureCounts = 1;
// TextOut: length, the string padded to whole words, then y and x.
constexpr std::size_t TextLength = 0, TextString = 1;
// ExtTextOut: point, length, options, the rectangle (left, top, right, bottom) when the
// options ask for one, the string padded to whole words, the advances.
constexpr std::size_t ExtLength = 2, ExtOptions = 3, ExtRect = 4;
// CreatePenIndirect: style, width (x, y), colour.
constexpr std::size_t PenStyle = 0, PenWidth = 1, PenColor = 3;
// CreateBrushIndirect: style, colour, hatch. DibCreatePatternBrush: style, usage, packed bitmap.
constexpr std::size_t BrushStyle = 0, BrushColor = 1, BrushHatch = 3, PatternBitmap = 2;
// FillRegion: region, brush.
constexpr std::size_t Region = 0, RegionBrush = 1;
// The blits, after their raster operation (two words): source and destination.
constexpr std::size_t Rop = 0;
// PatBlt: height, width, y, x.
constexpr std::size_t PatArea = 2;
// DibBitBlt: source y, x, height, width, y, x, packed bitmap.
constexpr std::size_t BltSource = 2, BltArea = 4, BltBitmap = 8;
// DibStretchBlt: source height, width, y, x, then height, width, y, x, packed bitmap.
constexpr std::size_t StretchSource = 2, StretchArea = 6, StretchBitmap = 10;
// StretchDib: usage, source height, width, y, x, then height, width, y, x, packed bitmap.
constexpr std::size_t StretchDibSource = 3, StretchDibArea = 7, StretchDibBitmap = 11;
// SetDibToDev: usage, scan count, start scan, source y, x, height, width, y, x, packed bitmap.
constexpr std::size_t Scans = 1, StartScan = 2, DibSourceY = 3, DibSourceX = 4, DibHeight = 5, DibWidth = 6,
                      DibPoint = 7, DibBitmap = 9;
}  // namespace word

// Where the records keep fields by the byte, from the record's start.
namespace byte {
// A region: header words (its scan count at 16), then the scans from 28: count, top,
// bottom, count/2 (left, right) pairs, count.
constexpr std::size_t RegionScans = 16, RegionFirstScan = 28;
constexpr std::size_t ScanTop = 2, ScanBottom = 4, ScanPoints = 6;
// A logical font: height, width, escapement, orientation, weight, the italic,
// underline, strike-out and character set bytes, four more, then the face name.
constexpr std::size_t FontHeight = 6, FontEscapement = 10, FontWeight = 14, FontItalic = 16, FontUnderline = 17,
                      FontStrikeOut = 18, FontCharset = 19, FontFace = 24, FontFaceBytes = 32;
}  // namespace byte

// A point stored y first, from the word on.
PointF PointFrom(const RecordBytes& r, std::size_t at) { return {SignedWord(r, at + 1), SignedWord(r, at)}; }

// A box whose four words are bottom, right, top, left from the word on.
Box BoxFrom(const RecordBytes& r, std::size_t at) {
    return {SignedWord(r, at + 3), SignedWord(r, at + 2), SignedWord(r, at + 1), SignedWord(r, at)};
}

// An area stored as height, width, y, x from the word on.
struct Area {
    double x, y, width, height;
    Box box() const { return {x, y, x + width, y + height}; }
};
Area AreaFrom(const RecordBytes& r, std::size_t at) {
    double x = SignedWord(r, at + 3), y = SignedWord(r, at + 2);
    double width = SignedWord(r, at + 1), height = SignedWord(r, at);
    return {x, y, width, height};
}

std::vector<PointF> Points(const RecordBytes& r, std::size_t at, std::size_t count, PlaybackBudget& budget) {
    Require(r.has(at, 0) && count <= (r.size() - at) / 4, "more points than the record holds");
    budget.chargeSteps(count);
    std::vector<PointF> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({static_cast<double>(r.i16(at + 4 * i)), static_cast<double>(r.i16(at + 4 * i + 2))});
    return points;
}

std::vector<std::vector<PointF>> PolyPolygonPoints(const RecordBytes& r, PlaybackBudget& budget) {
    std::size_t figures = Word(r, word::Figures);
    std::size_t countsAt = WordAt(word::FigureCounts);
    Require(r.has(countsAt, figures * 2), "more figures than the record holds");
    budget.chargeSteps(figures);
    std::size_t at = countsAt + figures * 2;
    std::vector<std::vector<PointF>> out;
    for (std::size_t i = 0; i < figures; ++i) {
        std::size_t n = r.u16(countsAt + 2 * i);
        out.push_back(Points(r, at, n, budget));
        at += n * 4;
    }
    return out;
}

// Records that carry a bitmap after their parameters have a size other than the
// parameter count in their function number's high byte plus three words.
bool CarriesBitmap(const RecordBytes& r, std::uint32_t function) { return r.size() / 2 != (function >> 8) + 3; }

RegionObject RegionAt(const RecordBytes& r, PlaybackBudget& budget) {
    RegionObject region;
    std::size_t scans = r.u16(byte::RegionScans);
    std::size_t at = byte::RegionFirstScan;
    for (std::size_t s = 0; s < scans; ++s) {
        std::size_t count = r.u16(at);
        double top = r.i16(at + byte::ScanTop), bottom = r.i16(at + byte::ScanBottom);
        Require(count <= (r.size() - at) / 2, "more region scan points than the record holds");
        budget.chargeSteps(1 + count / 2);
        for (std::size_t k = 0; k + 1 < count; k += 2)
            region.boxes.push_back({static_cast<double>(r.i16(at + byte::ScanPoints + 2 * k)), top,
                                    static_cast<double>(r.i16(at + byte::ScanPoints + 2 + 2 * k)), bottom});
        at += byte::ScanPoints + count * 2 + 2;
    }
    return region;
}

FontObject FontAt(const RecordBytes& r) {
    FontObject f;
    f.height = r.i16(byte::FontHeight);
    f.escapement = r.i16(byte::FontEscapement);
    f.weight = r.i16(byte::FontWeight);
    f.italic = r.u8(byte::FontItalic) != 0;
    f.underline = r.u8(byte::FontUnderline) != 0;
    f.strikeOut = r.u8(byte::FontStrikeOut) != 0;
    f.charset = r.u8(byte::FontCharset);
    std::vector<std::uint8_t> face;
    for (std::size_t i = byte::FontFace; i < byte::FontFace + byte::FontFaceBytes && r.has(i, 1) && r.u8(i) != 0; ++i)
        face.push_back(r.u8(i));
    f.face.clear();
    for (const auto& c : DecodeAnsiText(face, f.charset).chars) f.face += c;
    return f;
}

void Text(const RecordBytes& r, DeviceContext& dc, PointF at, std::span<const std::uint8_t> bytes,
          std::uint32_t options, std::optional<Box> rect, std::size_t dxAt) {
    TextRun run;
    run.reference = at;
    run.options = options;
    run.rect = rect;
    dc.budget().chargeSteps(bytes.size());
    DecodedText text = DecodeAnsiText(bytes, dc.state().font.charset);
    if (dxAt != 0 && r.has(dxAt, bytes.size() * 2)) {
        // One advance per byte: a double-byte character moves by the sum of its two.
        std::size_t unit = 0;
        for (std::size_t units : text.unitsPerChar) {
            double advance = 0;
            for (std::size_t k = 0; k < units; ++k, ++unit) advance += r.i16(dxAt + 2 * unit);
            run.advances.push_back(advance);
        }
    }
    run.chars = std::move(text.chars);
    dc.textOut(run);
}

// Bytes of a string padded to whole words.
std::size_t PaddedLength(std::size_t length) { return (length + 1) / 2 * 2; }

void PlayTextOut(const RecordBytes& r, DeviceContext& dc) {
    std::size_t length = Word(r, word::TextLength);
    std::size_t stringAt = WordAt(word::TextString);
    auto bytes = r.slice(stringAt, length);
    std::size_t after = stringAt + PaddedLength(length);
    Text(r, dc, {static_cast<double>(r.i16(after + 2)), static_cast<double>(r.i16(after))}, bytes, 0, std::nullopt, 0);
}

void PlayExtTextOut(const RecordBytes& r, DeviceContext& dc) {
    PointF at = PointFrom(r, word::Point);
    std::size_t length = Word(r, word::ExtLength);
    std::uint32_t options = Word(r, word::ExtOptions);
    std::size_t stringAt = WordAt(word::ExtRect);
    std::optional<Box> rect;
    if (options & (eto::Opaque | eto::Clipped)) {
        const std::size_t w = word::ExtRect;
        rect = Box{SignedWord(r, w), SignedWord(r, w + 1), SignedWord(r, w + 2), SignedWord(r, w + 3)};
        stringAt += 8;
    }
    auto bytes = r.slice(stringAt, length);
    Text(r, dc, at, bytes, options, rect, stringAt + PaddedLength(length));
}

// Modes, colours, the mapping and saved states.
bool PlayStateRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    DeviceState& s = dc.state();
    switch (function) {
        case meta::SetBkColor: s.backgroundColor = ColorFromRef(Long(r, word::Color)); break;
        case meta::SetBkMode: s.opaqueBackground = Word(r, word::Value) == bk::Opaque; break;
        case meta::SetMapMode: dc.setMapMode(Word(r, word::Value)); break;
        case meta::SetPolyFillMode: s.windingFill = Word(r, word::Value) == fill::Winding; break;
        case meta::SetTextColor: s.textColor = ColorFromRef(Long(r, word::Color)); break;
        case meta::SetTextAlign: s.textAlign = Word(r, word::Value); break;
        case meta::SetWindowOrg: {
            PointF p = PointFrom(r, word::Point);
            dc.setWindowOrg(p.x, p.y);
            break;
        }
        case meta::SetWindowExt: {
            PointF p = PointFrom(r, word::Point);
            dc.setWindowExt(p.x, p.y);
            break;
        }
        case meta::SetViewportOrg: {
            PointF p = PointFrom(r, word::Point);
            dc.setViewportOrg(p.x, p.y);
            break;
        }
        case meta::SetViewportExt: {
            PointF p = PointFrom(r, word::Point);
            dc.setViewportExt(p.x, p.y);
            break;
        }
        case meta::OffsetWindowOrg: {
            PointF p = PointFrom(r, word::Point);
            dc.offsetWindowOrg(p.x, p.y);
            break;
        }
        case meta::OffsetViewportOrg: {
            PointF p = PointFrom(r, word::Point);
            dc.offsetViewportOrg(p.x, p.y);
            break;
        }
        case meta::ScaleWindowExt:
            dc.scaleWindowExt(SignedWord(r, word::XNum), SignedWord(r, word::XDenom), SignedWord(r, word::YNum),
                              SignedWord(r, word::YDenom));
            break;
        case meta::ScaleViewportExt:
            dc.scaleViewportExt(SignedWord(r, word::XNum), SignedWord(r, word::XDenom), SignedWord(r, word::YNum),
                                SignedWord(r, word::YDenom));
            break;
        case meta::SaveDC: dc.saveState(); break;
        case meta::RestoreDC: dc.restoreState(static_cast<int>(SignedWord(r, word::Value))); break;
        default: return false;
    }
    return true;
}

// Lines, shapes, pixels, text and the clip.
bool PlayDrawingRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    switch (function) {
        case meta::LineTo: dc.lineTo(PointFrom(r, word::Point)); break;
        case meta::MoveTo: dc.moveTo(PointFrom(r, word::Point)); break;
        case meta::ExcludeClipRect: dc.excludeClipRect(BoxFrom(r, word::Box)); break;
        case meta::IntersectClipRect: dc.intersectClipRect(BoxFrom(r, word::Box)); break;
        case meta::OffsetClipRgn: {
            PointF p = PointFrom(r, word::Point);
            dc.offsetClip(p.x, p.y);
            break;
        }
        case meta::Arc:
        case meta::Pie:
        case meta::Chord: {
            ArcKind kind = function == meta::Arc ? ArcKind::Arc : function == meta::Pie ? ArcKind::Pie : ArcKind::Chord;
            dc.arc(kind, BoxFrom(r, word::ArcBox), PointFrom(r, word::ArcStart), PointFrom(r, word::ArcEnd));
            break;
        }
        case meta::Ellipse: dc.ellipse(BoxFrom(r, word::Box)); break;
        case meta::Rectangle: dc.rectangle(BoxFrom(r, word::Box)); break;
        case meta::RoundRect:
            dc.roundRect(BoxFrom(r, word::RoundBox), SignedWord(r, word::CornerWidth),
                         SignedWord(r, word::CornerHeight));
            break;
        case meta::SetPixel: dc.setPixel(PointFrom(r, word::PixelPoint), ColorFromRef(Long(r, word::Color))); break;
        case meta::TextOut: PlayTextOut(r, dc); break;
        case meta::ExtTextOut: PlayExtTextOut(r, dc); break;
        case meta::Polygon: dc.polygon(Points(r, WordAt(word::Points), Word(r, word::PointCount), dc.budget())); break;
        case meta::Polyline:
            dc.polyline(Points(r, WordAt(word::Points), Word(r, word::PointCount), dc.budget()));
            break;
        case meta::PolyPolygon: dc.polyPolygon(PolyPolygonPoints(r, dc.budget())); break;
        default: return false;
    }
    return true;
}

BrushObject DibPatternBrush(const RecordBytes& r, PlaybackBudget& budget) {
    BrushObject brush{BrushObject::Kind::Null, {}, {}, nullptr};
    // A pattern brush made from a device bitmap (BS_PATTERN) of one bit takes the
    // text and background colours.
    auto packed = r.tail(WordAt(word::PatternBitmap));
    std::optional<DecodedDib> dib;
    if (Word(r, word::BrushStyle) == brush::Pattern) {
        dib = DecodeMonochromePackedDib(packed, budget);
        brush.monochrome = dib.has_value();
    }
    if (!dib) dib = DecodePackedDib(packed, budget);
    if (dib) {
        brush.kind = BrushObject::Kind::Pattern;
        brush.pattern = std::make_shared<platform::Raster>(std::move(dib->pixels));
    }
    return brush;
}

void PlayRegionFill(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    const GdiObject* o = dc.object(Word(r, word::Region));
    auto* region = o ? std::get_if<RegionObject>(o) : nullptr;
    const BrushObject* brush = &dc.state().brush;
    if (function == meta::FillRegion) {
        const GdiObject* b = dc.object(Word(r, word::RegionBrush));
        brush = b ? std::get_if<BrushObject>(b) : nullptr;
    }
    if (region && brush) dc.fillRegion(dc.regionPath(*region, false), *brush);
}

// The object table: pens, brushes, fonts, palettes and regions made, selected and deleted.
bool PlayObjectRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    switch (function) {
        case meta::SelectObject: dc.selectObject(Word(r, word::Value)); break;
        case meta::DeleteObject: dc.deleteObject(Word(r, word::Value)); break;
        case meta::SelectClipRegion: {
            const GdiObject* o = dc.object(Word(r, word::Value));
            if (auto* region = o ? std::get_if<RegionObject>(o) : nullptr)
                dc.combineClip(dc.regionPath(*region, false), platform::FillRule::Winding, ClipMode::Copy);
            else dc.resetClip();
            break;
        }
        case meta::FillRegion:
        case meta::PaintRegion: PlayRegionFill(function, r, dc); break;
        case meta::CreatePenIndirect: {
            PenObject pen;
            pen.style = PenStyleFromCode(Word(r, word::PenStyle));
            pen.width = SignedWord(r, word::PenWidth);
            pen.color = ColorFromRef(Long(r, word::PenColor));
            dc.addObject(pen);
            break;
        }
        case meta::CreateBrushIndirect:
            dc.addObject(
                BrushFromCodes(Word(r, word::BrushStyle), Long(r, word::BrushColor), Word(r, word::BrushHatch)));
            break;
        case meta::CreateFontIndirect: dc.addObject(FontAt(r)); break;
        case meta::CreatePalette: dc.addObject(PaletteObject{}); break;
        case meta::CreatePatternBrush: dc.addObject(BrushObject{BrushObject::Kind::Null, {}, {}, nullptr}); break;
        case meta::DibCreatePatternBrush: dc.addObject(DibPatternBrush(r, dc.budget())); break;
        case meta::CreateRegion: {
            // The slot is taken even when the region cannot be read.
            RegionObject region;
            try {
                region = RegionAt(r, dc.budget());
            } catch (const RecordFault&) {
                region = {};
            }
            dc.addObject(region);
            break;
        }
        default: return false;
    }
    return true;
}

void PlayDibBlit(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    bool stretch = function == meta::DibStretchBlt;
    std::uint32_t rop = Long(r, word::Rop);
    const std::size_t areaAt = stretch ? word::StretchArea : word::BltArea;
    if (!CarriesBitmap(r, function)) {
        // The source is the screen itself.
        dc.patternBlit(AreaFrom(r, areaAt).box(), rop);
        return;
    }
    auto dib = DecodePackedDib(r.tail(WordAt(stretch ? word::StretchBitmap : word::BltBitmap)), dc.budget());
    if (!dib) return;
    Area dest = AreaFrom(r, areaAt);
    if (stretch) {
        Area source = AreaFrom(r, word::StretchSource);
        dc.drawBitmap(dib->pixels, dest.box(), static_cast<int>(source.x), static_cast<int>(source.y),
                      static_cast<int>(source.width), static_cast<int>(source.height), rop);
    } else {
        PointF source = PointFrom(r, word::BltSource);
        dc.drawBitmap(dib->pixels, dest.box(), static_cast<int>(source.x), static_cast<int>(source.y),
                      static_cast<int>(dest.width), static_cast<int>(dest.height), rop);
    }
}

void PlayStretchDib(const RecordBytes& r, DeviceContext& dc) {
    auto dib = DecodePackedDib(r.tail(WordAt(word::StretchDibBitmap)), dc.budget());
    if (!dib) return;
    Area dest = AreaFrom(r, word::StretchDibArea), source = AreaFrom(r, word::StretchDibSource);
    int srcH = static_cast<int>(source.height), srcW = static_cast<int>(source.width);
    int ySrc = static_cast<int>(source.y), xSrc = static_cast<int>(source.x);
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - srcH;
    dc.drawBitmap(dib->pixels, dest.box(), xSrc, ySrc, srcW, srcH, Long(r, word::Rop));
}

void PlaySetDibToDev(const RecordBytes& r, DeviceContext& dc) {
    // The record carries only the band of scan lines from StartScan on.
    std::uint16_t scans = Word(r, word::Scans), startScan = Word(r, word::StartScan);
    auto dib = DecodePackedDib(WithRows(r.tail(WordAt(word::DibBitmap)), scans), dc.budget());
    if (!dib) return;
    int h = static_cast<int>(SignedWord(r, word::DibHeight)), w = static_cast<int>(SignedWord(r, word::DibWidth));
    int ySrc = static_cast<int>(SignedWord(r, word::DibSourceY)) - (scans ? startScan : 0);
    int xSrc = static_cast<int>(SignedWord(r, word::DibSourceX));
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - h;
    PointF at = PointFrom(r, word::DibPoint);
    Matrix pw = dc.pageAndWorld();
    if (pw.xx == 0 || pw.yy == 0) return;
    dc.drawBitmap(dib->pixels, {at.x, at.y, at.x + w / pw.xx, at.y + h / pw.yy}, xSrc, ySrc, w, h, rop::SrcCopy);
}

// Raster operations with and without a bitmap.
bool PlayBitmapRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    switch (function) {
        case meta::PatBlt: dc.patternBlit(AreaFrom(r, word::PatArea).box(), Long(r, word::Rop)); break;
        case meta::DibBitBlt:
        case meta::DibStretchBlt: PlayDibBlit(function, r, dc); break;
        case meta::StretchDib: PlayStretchDib(r, dc); break;
        case meta::SetDibToDev: PlaySetDibToDev(r, dc); break;
        default: return false;
    }
    return true;
}

// Records of no group (escapes, palettes, raster modes and the like) change nothing.
void PlayRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    PlayStateRecord(function, r, dc) || PlayDrawingRecord(function, r, dc) || PlayObjectRecord(function, r, dc) ||
        PlayBitmapRecord(function, r, dc);
}

}  // namespace

std::optional<PlaybackFault> PlayWindowsRecords(const MetafileRecords& metafile, DeviceContext& dc) {
    return PlayRecords(metafile, meta::EndOfFile, &PlayRecord, dc);
}

}  // namespace tovrin::metafile
