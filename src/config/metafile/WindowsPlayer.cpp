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

constexpr std::size_t ParamsAt = 6;

// The i-th parameter word.
double P(const RecordBytes& r, std::size_t i) { return r.i16(ParamsAt + 2 * i); }
std::uint16_t U(const RecordBytes& r, std::size_t i) { return r.u16(ParamsAt + 2 * i); }

// A box whose four words are bottom, right, top, left from parameter i on.
Box BoxFrom(const RecordBytes& r, std::size_t i) { return {P(r, i + 3), P(r, i + 2), P(r, i + 1), P(r, i)}; }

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
    std::size_t figures = U(r, 0);
    std::size_t countsAt = ParamsAt + 2;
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
    // Header words, then scans: count, top, bottom, count/2 (left, right) pairs, count.
    RegionObject region;
    std::size_t scans = r.u16(16);
    std::size_t at = 28;
    for (std::size_t s = 0; s < scans; ++s) {
        std::size_t count = r.u16(at);
        double top = r.i16(at + 2), bottom = r.i16(at + 4);
        Require(count <= (r.size() - at) / 2, "more region scan points than the record holds");
        budget.chargeSteps(1 + count / 2);
        for (std::size_t k = 0; k + 1 < count; k += 2)
            region.boxes.push_back(
                {static_cast<double>(r.i16(at + 6 + 2 * k)), top, static_cast<double>(r.i16(at + 8 + 2 * k)), bottom});
        at += 6 + count * 2 + 2;
    }
    return region;
}

FontObject FontAt(const RecordBytes& r) {
    FontObject f;
    f.height = r.i16(6);
    f.escapement = r.i16(10);
    f.weight = r.i16(14);
    f.italic = r.u8(16) != 0;
    f.underline = r.u8(17) != 0;
    f.strikeOut = r.u8(18) != 0;
    f.charset = r.u8(19);
    std::vector<std::uint8_t> face;
    for (std::size_t i = 24; i < 24 + 32 && r.has(i, 1) && r.u8(i) != 0; ++i) face.push_back(r.u8(i));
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

void PlayRecord(std::uint32_t function, const RecordBytes& r, DeviceContext& dc) {
    DeviceState& s = dc.state();
    switch (function) {
        case meta::SetBkColor: s.backgroundColor = ColorFromRef(r.u32(6)); break;
        case meta::SetBkMode: s.opaqueBackground = U(r, 0) == bk::Opaque; break;
        case meta::SetMapMode: dc.setMapMode(U(r, 0)); break;
        case meta::SetPolyFillMode: s.windingFill = U(r, 0) == fill::Winding; break;
        case meta::SetTextColor: s.textColor = ColorFromRef(r.u32(6)); break;
        case meta::SetTextAlign: s.textAlign = U(r, 0); break;
        case meta::SetWindowOrg: dc.setWindowOrg(P(r, 1), P(r, 0)); break;
        case meta::SetWindowExt: dc.setWindowExt(P(r, 1), P(r, 0)); break;
        case meta::SetViewportOrg: dc.setViewportOrg(P(r, 1), P(r, 0)); break;
        case meta::SetViewportExt: dc.setViewportExt(P(r, 1), P(r, 0)); break;
        case meta::OffsetWindowOrg: dc.offsetWindowOrg(P(r, 1), P(r, 0)); break;
        case meta::OffsetViewportOrg: dc.offsetViewportOrg(P(r, 1), P(r, 0)); break;
        case meta::ScaleWindowExt: dc.scaleWindowExt(P(r, 3), P(r, 2), P(r, 1), P(r, 0)); break;
        case meta::ScaleViewportExt: dc.scaleViewportExt(P(r, 3), P(r, 2), P(r, 1), P(r, 0)); break;
        case meta::LineTo: dc.lineTo({P(r, 1), P(r, 0)}); break;
        case meta::MoveTo: dc.moveTo({P(r, 1), P(r, 0)}); break;
        case meta::ExcludeClipRect: dc.excludeClipRect(BoxFrom(r, 0)); break;
        case meta::IntersectClipRect: dc.intersectClipRect(BoxFrom(r, 0)); break;
        case meta::OffsetClipRgn: dc.offsetClip(P(r, 1), P(r, 0)); break;
        case meta::Arc:
        case meta::Pie:
        case meta::Chord: {
            ArcKind kind = function == meta::Arc ? ArcKind::Arc : function == meta::Pie ? ArcKind::Pie : ArcKind::Chord;
            dc.arc(kind, BoxFrom(r, 4), {P(r, 3), P(r, 2)}, {P(r, 1), P(r, 0)});
            break;
        }
        case meta::Ellipse: dc.ellipse(BoxFrom(r, 0)); break;
        case meta::Rectangle: dc.rectangle(BoxFrom(r, 0)); break;
        case meta::RoundRect: dc.roundRect(BoxFrom(r, 2), P(r, 1), P(r, 0)); break;
        case meta::PatBlt: {
            double x = P(r, 5), y = P(r, 4);
            dc.patternBlit({x, y, x + P(r, 3), y + P(r, 2)}, r.u32(6));
            break;
        }
        case meta::SaveDC: dc.saveState(); break;
        case meta::RestoreDC: dc.restoreState(static_cast<int>(P(r, 0))); break;
        case meta::SetPixel: dc.setPixel({P(r, 3), P(r, 2)}, ColorFromRef(r.u32(6))); break;
        case meta::TextOut: {
            std::size_t length = U(r, 0);
            auto bytes = r.slice(8, length);
            std::size_t after = 8 + (length + 1) / 2 * 2;
            Text(r, dc, {static_cast<double>(r.i16(after + 2)), static_cast<double>(r.i16(after))}, bytes, 0,
                 std::nullopt, 0);
            break;
        }
        case meta::ExtTextOut: {
            PointF at{P(r, 1), P(r, 0)};
            std::size_t length = U(r, 2);
            std::uint32_t options = U(r, 3);
            std::size_t stringAt = ParamsAt + 8;
            std::optional<Box> rect;
            if (options & (eto::Opaque | eto::Clipped)) {
                rect = Box{P(r, 4), P(r, 5), P(r, 6), P(r, 7)};
                stringAt += 8;
            }
            auto bytes = r.slice(stringAt, length);
            Text(r, dc, at, bytes, options, rect, stringAt + (length + 1) / 2 * 2);
            break;
        }
        case meta::Polygon: dc.polygon(Points(r, ParamsAt + 2, U(r, 0), dc.budget())); break;
        case meta::Polyline: dc.polyline(Points(r, ParamsAt + 2, U(r, 0), dc.budget())); break;
        case meta::PolyPolygon: dc.polyPolygon(PolyPolygonPoints(r, dc.budget())); break;
        case meta::SelectObject: dc.selectObject(U(r, 0)); break;
        case meta::DeleteObject: dc.deleteObject(U(r, 0)); break;
        case meta::SelectClipRegion: {
            const GdiObject* o = dc.object(U(r, 0));
            if (auto* region = o ? std::get_if<RegionObject>(o) : nullptr)
                dc.combineClip(dc.regionPath(*region, false), platform::FillRule::Winding, ClipMode::Copy);
            else dc.resetClip();
            break;
        }
        case meta::FillRegion:
        case meta::PaintRegion: {
            const GdiObject* o = dc.object(U(r, 0));
            auto* region = o ? std::get_if<RegionObject>(o) : nullptr;
            const BrushObject* brush = &s.brush;
            if (function == meta::FillRegion) {
                const GdiObject* b = dc.object(U(r, 1));
                brush = b ? std::get_if<BrushObject>(b) : nullptr;
            }
            if (region && brush) dc.fillRegion(dc.regionPath(*region, false), *brush);
            break;
        }
        case meta::CreatePenIndirect: {
            PenObject pen;
            pen.style = PenStyleFromCode(U(r, 0));
            pen.width = P(r, 1);
            pen.color = ColorFromRef(r.u32(12));
            dc.addObject(pen);
            break;
        }
        case meta::CreateBrushIndirect: dc.addObject(BrushFromCodes(U(r, 0), r.u32(8), r.u16(12))); break;
        case meta::CreateFontIndirect: dc.addObject(FontAt(r)); break;
        case meta::CreatePalette: dc.addObject(PaletteObject{}); break;
        case meta::CreatePatternBrush: dc.addObject(BrushObject{BrushObject::Kind::Null, {}, {}, nullptr}); break;
        case meta::DibCreatePatternBrush: {
            BrushObject brush{BrushObject::Kind::Null, {}, {}, nullptr};
            // A pattern brush made from a device bitmap (BS_PATTERN) of one bit
            // takes the text and background colours.
            auto packed = r.tail(10);
            std::optional<DecodedDib> dib;
            if (U(r, 0) == brush::Pattern) {
                dib = DecodeMonochromePackedDib(packed, dc.budget());
                brush.monochrome = dib.has_value();
            }
            if (!dib) dib = DecodePackedDib(packed, dc.budget());
            if (dib) {
                brush.kind = BrushObject::Kind::Pattern;
                brush.pattern = std::make_shared<platform::Raster>(std::move(dib->pixels));
            }
            dc.addObject(brush);
            break;
        }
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
        case meta::DibBitBlt:
        case meta::DibStretchBlt: {
            bool stretch = function == meta::DibStretchBlt;
            std::uint32_t rop = r.u32(6);
            if (!CarriesBitmap(r, function)) {
                // Reserved word, then the same fields; the source is the screen itself.
                std::size_t d = stretch ? 8 : 6;
                double x = P(r, d + 1), y = P(r, d);
                dc.patternBlit({x, y, x + P(r, d - 1), y + P(r, d - 2)}, rop);
                break;
            }
            auto dib = DecodePackedDib(r.tail(stretch ? 26 : 22), dc.budget());
            if (!dib) break;
            if (stretch) {
                double x = P(r, 9), y = P(r, 8);
                dc.drawBitmap(dib->pixels, {x, y, x + P(r, 7), y + P(r, 6)}, static_cast<int>(P(r, 5)),
                              static_cast<int>(P(r, 4)), static_cast<int>(P(r, 3)), static_cast<int>(P(r, 2)), rop);
            } else {
                double x = P(r, 7), y = P(r, 6), w = P(r, 5), h = P(r, 4);
                dc.drawBitmap(dib->pixels, {x, y, x + w, y + h}, static_cast<int>(P(r, 3)), static_cast<int>(P(r, 2)),
                              static_cast<int>(w), static_cast<int>(h), rop);
            }
            break;
        }
        case meta::StretchDib: {
            auto dib = DecodePackedDib(r.tail(28), dc.budget());
            if (!dib) break;
            double x = P(r, 10), y = P(r, 9);
            int srcH = static_cast<int>(P(r, 3)), srcW = static_cast<int>(P(r, 4));
            int ySrc = static_cast<int>(P(r, 5)), xSrc = static_cast<int>(P(r, 6));
            if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - srcH;
            dc.drawBitmap(dib->pixels, {x, y, x + P(r, 8), y + P(r, 7)}, xSrc, ySrc, srcW, srcH, r.u32(6));
            break;
        }
        case meta::SetDibToDev: {
            // The record carries only the band of scan lines from StartScan on.
            std::uint16_t scans = U(r, 1), startScan = U(r, 2);
            auto dib = DecodePackedDib(WithRows(r.tail(24), scans), dc.budget());
            if (!dib) break;
            int h = static_cast<int>(P(r, 5)), w = static_cast<int>(P(r, 6));
            int ySrc = static_cast<int>(P(r, 3)) - (scans ? startScan : 0), xSrc = static_cast<int>(P(r, 4));
            if (dib->bottomUp) ySrc = dib->pixels.height - ySrc - h;
            double x = P(r, 8), y = P(r, 7);
            Matrix pw = dc.pageAndWorld();
            if (pw.xx == 0 || pw.yy == 0) break;
            dc.drawBitmap(dib->pixels, {x, y, x + w / pw.xx, y + h / pw.yy}, xSrc, ySrc, w, h, rop::SrcCopy);
            break;
        }
        default: break;  // escapes, palettes, raster modes and the like
    }
}

}  // namespace

std::optional<PlaybackFault> PlayWindowsRecords(const MetafileRecords& metafile, DeviceContext& dc) {
    return PlayRecords(metafile, meta::EndOfFile, &PlayRecord, dc);
}

}  // namespace tovrin::metafile
