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

// Bounds (16 bytes) at 8, the count at 24, the points at 28.
std::vector<PointF> PolyPoints(const RecordBytes& r, bool small, PlaybackBudget& budget) {
    return Points(r, 28, r.u32(24), small, budget);
}

// Bounds, figure count at 24, total point count at 28, per-figure counts, points.
std::vector<std::vector<PointF>> PolyPolyPoints(const RecordBytes& r, bool small, PlaybackBudget& budget) {
    std::uint32_t figures = r.u32(24), total = r.u32(28);
    Require(figures <= (r.size() - 32) / 4, "more figures than the record holds");
    budget.chargeSteps(figures);
    std::size_t pointsAt = 32 + std::size_t{figures} * 4;
    auto all = Points(r, pointsAt, total, small, budget);
    std::vector<std::vector<PointF>> out;
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < figures; ++i) {
        std::uint32_t n = r.u32(32 + std::size_t{i} * 4);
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

// The bitmap a record carries at (offBmi, cbBmi, offBits, cbBits), each checked.
std::optional<DecodedDib> BitmapAt(const RecordBytes& r, std::size_t fieldsAt, PlaybackBudget& budget,
                                   DibAlpha alpha = DibAlpha::Ignore) {
    std::uint32_t offBmi = r.u32(fieldsAt), cbBmi = r.u32(fieldsAt + 4);
    std::uint32_t offBits = r.u32(fieldsAt + 8), cbBits = r.u32(fieldsAt + 12);
    if (cbBmi == 0) return std::nullopt;
    return DecodeDib(r.slice(offBmi, cbBmi), r.slice(offBits, cbBits), budget, alpha);
}

RegionObject RegionAt(const RecordBytes& r, std::size_t at, std::uint32_t dataSize, PlaybackBudget& budget) {
    // A 32-byte region header (count at 8), then the rectangles.
    Require(dataSize >= 32 && r.has(at, dataSize), "region data past the end of the record");
    std::uint32_t count = r.u32(at + 8);
    Require(count <= (dataSize - 32) / 16, "more region rectangles than the region holds");
    budget.chargeSteps(count);
    RegionObject region;
    for (std::uint32_t i = 0; i < count; ++i) {
        Box b = BoxAt(r, at + 32 + std::size_t{i} * 16);
        region.boxes.push_back({b.left, b.top, b.right, b.bottom});
    }
    return region;
}

FontObject FontAt(const RecordBytes& r, std::size_t at) {
    FontObject f;
    f.height = r.i32(at);
    f.escapement = r.i32(at + 8);
    f.weight = r.i32(at + 16);
    f.italic = r.u8(at + 20) != 0;
    f.underline = r.u8(at + 21) != 0;
    f.strikeOut = r.u8(at + 22) != 0;
    f.charset = r.u8(at + 23);
    f.face.clear();
    for (std::size_t i = 0; i < 32; ++i) {
        char16_t c = r.u16(at + 28 + i * 2);
        if (c == 0) break;
        utf8::Append(f.face, c);
    }
    return f;
}

// One text of a text record: its 40-byte description at `at` (reference point,
// count, string offset, options, rectangle, advances offset; offsets count from the
// record's start).
void TextAt(const RecordBytes& r, std::size_t at, DeviceContext& dc, bool wide) {
    TextRun run;
    run.reference = PointAt(r, at);
    std::uint32_t count = r.u32(at + 8), offString = r.u32(at + 12);
    run.options = r.u32(at + 16);
    Box rect = BoxAt(r, at + 20);
    std::uint32_t offDx = r.u32(at + 36);
    Require(count <= r.size(), "text longer than its record");
    dc.budget().chargeSteps(count);
    DecodedText text = wide ? DecodeUtf16Text(r.slice(offString, std::size_t{count} * 2))
                            : DecodeAnsiText(r.slice(offString, count), dc.state().font.charset);
    if (offDx != 0) {
        // With ETO_PDY each character has an x and a y advance.
        std::size_t step = (run.options & eto::Pdy) ? 8 : 4;
        Require(r.has(offDx, std::size_t{count} * step), "text advances past the end of the record");
        std::size_t unit = 0;
        for (std::size_t units : text.unitsPerChar) {
            double advance = 0;
            for (std::size_t k = 0; k < units; ++k, ++unit) advance += r.i32(offDx + unit * step);
            run.advances.push_back(advance);
        }
    }
    if (!(run.options & eto::NoRect)) run.rect = rect;
    // Glyph numbers of a font we do not have say nothing about the characters:
    // only the opaque rectangle is drawn for them.
    if (!(run.options & eto::GlyphIndex)) run.chars = std::move(text.chars);
    else run.advances.clear();
    dc.textOut(run);
}

// Bounds, graphics mode and scales, then one text.
void ExtTextOut(const RecordBytes& r, DeviceContext& dc, bool wide) { TextAt(r, 36, dc, wide); }

// Bounds, graphics mode and scales, a count, then that many texts.
void PolyTextOut(const RecordBytes& r, DeviceContext& dc, bool wide) {
    std::uint32_t count = r.u32(36);
    Require(count <= (r.size() - 40) / 40, "more texts than the record holds");
    dc.budget().chargeSteps(count);
    for (std::uint32_t i = 0; i < count; ++i) TextAt(r, 40 + std::size_t{i} * 40, dc, wide);
}

void PlaySmallTextOut(const RecordBytes& r, DeviceContext& dc) {
    TextRun run;
    run.reference = PointAt(r, 8);
    std::uint32_t count = r.u32(16);
    run.options = r.u32(20);
    std::size_t at = 36;
    if (!(run.options & eto::NoRect)) {
        run.rect = BoxAt(r, at);
        at += 16;
    }
    Require(count <= r.size(), "text longer than its record");
    dc.budget().chargeSteps(count);
    DecodedText text = (run.options & eto::SmallChars) ? DecodeAnsiText(r.slice(at, count), dc.state().font.charset)
                                                       : DecodeUtf16Text(r.slice(at, std::size_t{count} * 2));
    run.chars = std::move(text.chars);
    dc.textOut(run);
}

void PlayPolyDraw(const RecordBytes& r, DeviceContext& dc, bool small) {
    auto points = PolyPoints(r, small, dc.budget());
    std::size_t typesAt = 28 + points.size() * (small ? 4 : 8);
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

void DrawBlit(const RecordBytes& r, DeviceContext& dc, std::uint32_t type) {
    Box dest{static_cast<double>(r.i32(24)), static_cast<double>(r.i32(28)), 0, 0};
    int cxDest = r.i32(32), cyDest = r.i32(36);
    dest.right = dest.left + cxDest;
    dest.bottom = dest.top + cyDest;
    std::uint32_t rop = r.u32(40);
    int xSrc = r.i32(44), ySrc = r.i32(48);
    int cxSrc = cxDest, cySrc = cyDest;
    if (type != emr::BitBlt) {
        cxSrc = r.i32(100);
        cySrc = r.i32(104);
    }
    if (r.u32(88) == 0) {  // no bitmap
        if (type != emr::AlphaBlend && type != emr::TransparentBlt) dc.patternBlit(dest, rop);
        return;
    }
    DibAlpha alpha =
        (type == emr::AlphaBlend && (r.u8(43) & blend::SourceAlpha)) ? DibAlpha::Premultiplied : DibAlpha::Ignore;
    auto dib = BitmapAt(r, 84, dc.budget(), alpha);
    if (!dib) return;
    if (type == emr::AlphaBlend) {
        std::uint8_t constant = r.u8(42);
        for (auto& p : dib->pixels.pixels) p.a = static_cast<std::uint8_t>(p.a * constant / 255);
        rop = rop::SrcCopy;
    } else if (type == emr::TransparentBlt) {
        platform::Rgba key = ColorFromRef(rop);
        for (auto& p : dib->pixels.pixels)
            if (p.r == key.r && p.g == key.g && p.b == key.b) p.a = 0;
        rop = rop::SrcCopy;
    }
    dc.drawBitmap(dib->pixels, dest, xSrc, ySrc, cxSrc, cySrc, rop);
}

void StretchDibBits(const RecordBytes& r, DeviceContext& dc) {
    Box dest{static_cast<double>(r.i32(24)), static_cast<double>(r.i32(28)), 0, 0};
    int xSrc = r.i32(32), ySrc = r.i32(36), cxSrc = r.i32(40), cySrc = r.i32(44);
    std::uint32_t rop = r.u32(68);
    dest.right = dest.left + r.i32(72);
    dest.bottom = dest.top + r.i32(76);
    auto dib = BitmapAt(r, 48, dc.budget());
    if (!dib) {
        if (r.u32(52) == 0) dc.patternBlit(dest, rop);
        return;
    }
    // A bottom-up bitmap counts its source rows from the bottom.
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - cySrc;
    dc.drawBitmap(dib->pixels, dest, xSrc, ySrc, cxSrc, cySrc, rop);
}

void SetDibitsToDevice(const RecordBytes& r, DeviceContext& dc) {
    int xSrc = r.i32(32), ySrc = r.i32(36), cxSrc = r.i32(40), cySrc = r.i32(44);
    std::uint32_t startScan = r.u32(68), scans = r.u32(72);
    if (r.u32(52) == 0) return;
    // The record carries only the band of scan lines from startScan on.
    auto header = WithRows(r.slice(r.u32(48), r.u32(52)), scans);
    auto dib = DecodeDib(header, r.slice(r.u32(56), r.u32(60)), dc.budget());
    if (!dib) return;
    if (scans != 0) ySrc -= static_cast<int>(std::min<std::uint32_t>(startScan, 0x7FFFFFFF));
    if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - cySrc;
    // The destination size is in pixels of the reference device, not logical units.
    Matrix pw = dc.pageAndWorld();
    if (pw.xx == 0 || pw.yy == 0) return;
    PointF origin{static_cast<double>(r.i32(24)), static_cast<double>(r.i32(28))};
    dc.drawBitmap(dib->pixels, {origin.x, origin.y, origin.x + cxSrc / pw.xx, origin.y + cySrc / pw.yy}, xSrc, ySrc,
                  cxSrc, cySrc, rop::SrcCopy);
}

BrushObject PatternBrushAt(const RecordBytes& r, bool monochrome, PlaybackBudget& budget) {
    BrushObject brush;
    std::optional<DecodedDib> dib;
    if (monochrome && r.u32(20) != 0) {
        dib = DecodeMonochromeDib(r.slice(r.u32(16), r.u32(20)), r.slice(r.u32(24), r.u32(28)), budget);
        brush.monochrome = dib.has_value();
    }
    if (!dib) dib = BitmapAt(r, 16, budget);
    if (!dib) {
        brush.kind = BrushObject::Kind::Null;
        return brush;
    }
    brush.kind = BrushObject::Kind::Pattern;
    brush.pattern = std::make_shared<platform::Raster>(std::move(dib->pixels));
    return brush;
}

PenObject ExtendedPenAt(const RecordBytes& r) {
    std::uint32_t style = r.u32(28);
    PenObject pen;
    pen.style = PenStyleFromCode(style);
    pen.geometric = (style & pen::Geometric) != 0;
    pen.width = pen.geometric ? r.u32(32) : 0;
    if (r.u32(36) == brush::Null) pen.style = PenObject::Style::Null;  // a null brush draws nothing
    pen.color = ColorFromRef(r.u32(40));
    if (pen.geometric) {
        pen.cap = PenCapFromCode(style);
        pen.join = PenJoinFromCode(style);
    }
    return pen;
}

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
        case emr::SetWindowExtEx: dc.setWindowExt(r.i32(8), r.i32(12)); break;
        case emr::SetWindowOrgEx: dc.setWindowOrg(r.i32(8), r.i32(12)); break;
        case emr::SetViewportExtEx: dc.setViewportExt(r.i32(8), r.i32(12)); break;
        case emr::SetViewportOrgEx: dc.setViewportOrg(r.i32(8), r.i32(12)); break;
        case emr::ScaleViewportExtEx: dc.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
        case emr::ScaleWindowExtEx: dc.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
        case emr::SetPixelV: dc.setPixel(PointAt(r, 8), ColorFromRef(r.u32(16))); break;
        case emr::SetMapMode: dc.setMapMode(static_cast<int>(r.u32(8))); break;
        case emr::SetBkMode: s.opaqueBackground = r.u32(8) == bk::Opaque; break;
        case emr::SetPolyFillMode: s.windingFill = r.u32(8) == fill::Winding; break;
        case emr::SetTextAlign: s.textAlign = r.u32(8); break;
        case emr::SetTextColor: s.textColor = ColorFromRef(r.u32(8)); break;
        case emr::SetBkColor: s.backgroundColor = ColorFromRef(r.u32(8)); break;
        case emr::OffsetClipRgn: dc.offsetClip(r.i32(8), r.i32(12)); break;
        case emr::MoveToEx: dc.moveTo(PointAt(r, 8)); break;
        case emr::LineTo: dc.lineTo(PointAt(r, 8)); break;
        case emr::ExcludeClipRect: dc.excludeClipRect(BoxAt(r, 8)); break;
        case emr::IntersectClipRect: dc.intersectClipRect(BoxAt(r, 8)); break;
        case emr::SaveDC: dc.saveState(); break;
        case emr::RestoreDC: dc.restoreState(r.i32(8)); break;
        case emr::SetWorldTransform: dc.setWorldTransform(TransformAt(r, 8)); break;
        case emr::ModifyWorldTransform: dc.modifyWorldTransform(TransformAt(r, 8), r.u32(32)); break;
        case emr::SelectObject: dc.selectObject(r.u32(8)); break;
        case emr::DeleteObject: dc.deleteObject(r.u32(8)); break;
        case emr::CreatePen: {
            PenObject pen;
            std::uint32_t style = r.u32(12);
            pen.style = PenStyleFromCode(style);
            pen.width = r.i32(16);
            pen.color = ColorFromRef(r.u32(24));
            dc.putObject(r.u32(8), pen);
            break;
        }
        case emr::ExtCreatePen: dc.putObject(r.u32(8), ExtendedPenAt(r)); break;
        case emr::CreateBrushIndirect: dc.putObject(r.u32(8), BrushFromCodes(r.u32(12), r.u32(16), r.u32(20))); break;
        case emr::CreateMonoBrush: dc.putObject(r.u32(8), PatternBrushAt(r, true, dc.budget())); break;
        case emr::CreateDibPatternBrushPt: dc.putObject(r.u32(8), PatternBrushAt(r, false, dc.budget())); break;
        case emr::ExtCreateFontIndirectW: dc.putObject(r.u32(8), FontAt(r, 12)); break;
        case emr::CreatePalette: dc.putObject(r.u32(8), PaletteObject{}); break;
        case emr::AngleArc: dc.angleArc(PointAt(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
        case emr::Ellipse: dc.ellipse(BoxAt(r, 8)); break;
        case emr::Rectangle: dc.rectangle(BoxAt(r, 8)); break;
        case emr::RoundRect: dc.roundRect(BoxAt(r, 8), r.i32(24), r.i32(28)); break;
        case emr::Arc: dc.arc(ArcKind::Arc, BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
        case emr::Chord: dc.arc(ArcKind::Chord, BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
        case emr::Pie: dc.arc(ArcKind::Pie, BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
        case emr::ArcTo: dc.arcTo(BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
        case emr::SetArcDirection: s.clockwiseArcs = r.u32(8) == arcdir::Clockwise; break;
        case emr::BeginPath: dc.beginPath(); break;
        case emr::EndPath: dc.endPath(); break;
        case emr::CloseFigure: dc.closeFigure(); break;
        case emr::FillPath: dc.fillPath(); break;
        case emr::StrokeAndFillPath: dc.strokeAndFillPath(); break;
        case emr::StrokePath: dc.strokePath(); break;
        case emr::AbortPath: dc.abortPath(); break;
        case emr::SelectClipPath:
            dc.selectClipPath(static_cast<ClipMode>(std::clamp<std::uint32_t>(r.u32(8), 1, 5)));
            break;
        case emr::ExtSelectClipRgn: {
            std::uint32_t size = r.u32(8), mode = r.u32(12);
            if (mode < 1 || mode > 5) break;
            if (size == 0) {
                if (mode == 5) dc.resetClip();
                break;
            }
            dc.combineClip(dc.regionPath(RegionAt(r, 16, size, dc.budget()), true), platform::FillRule::Winding,
                           static_cast<ClipMode>(mode));
            break;
        }
        case emr::FillRgn: {
            const GdiObject* o = dc.object(r.u32(28));
            const BrushObject* brush = o ? std::get_if<BrushObject>(o) : nullptr;
            if (brush) dc.fillRegion(dc.regionPath(RegionAt(r, 32, r.u32(24), dc.budget()), true), *brush);
            break;
        }
        case emr::PaintRgn: dc.fillRegion(dc.regionPath(RegionAt(r, 28, r.u32(24), dc.budget()), true), s.brush); break;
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
    return PlayRecords(metafile, emr::EndOfFile, &PlayRecord, dc);
}

}  // namespace tovrin::metafile
