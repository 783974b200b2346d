// Hostile metafiles: truncated and corrupted files and records with absurd counts
// are rejected with the metafile errors or draw what fits, and never crash or hang.
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "config/Errors.h"
#include "config/metafile/MetafileConstants.h"
#include "config/metafile/MetafileGraphic.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using namespace test;

// Coordinates at the ends of the 32-bit range, whose differences and sums do not fit in 32 bits.
constexpr std::int64_t Max32 = std::numeric_limits<std::int32_t>::max(),
                       Min32 = std::numeric_limits<std::int32_t>::min();

// Reads and draws; the only failures allowed are the reader's two messages.
void ReadAndDraw(const Bytes& bytes) {
    // Any other exception escapes and fails the test, and a crash or hang fails the whole run.
    try {
        auto graphic = ReadMetafile(bytes);
        platform::Raster raster(64, 64);
        platform::headless::RasterCanvas canvas(raster);
        graphic->draw(canvas, 0, 0, Transparency::SeeThrough);
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Metafile is not valid");
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

// A valid enhanced metafile that touches brushes, pens, saved states, clips, curves, polygons,
// paths, bitmaps and text, so that cutting or corrupting it reaches each record reader.
Bytes RichEnhanced() {
    EmfWriter w;
    w.add(emr::CreateBrushIndirect, {1, 2, RefRed, 3}).add(emr::SelectObject, {1});
    w.add(emr::CreatePen, {2, 1, 3, 0, RefBlue}).add(emr::SelectObject, {2});
    w.add(emr::SaveDC, {}).add(emr::IntersectClipRect, {5, 5, 90, 90});
    w.add(emr::Ellipse, {0, 0, 60, 40}).add(emr::Pie, {0, 0, 96, 96, 96, 48, 48, 0});
    // Four bound fields, 2 polygons and 6 points counted as 3 and 3, then one point per value, as
    // x | y << 16.
    w.add(emr::PolyPolygon16, {0, 0, 0, 0, 2, 6, 3, 3, 10, 20 << 16, 20, 10, 20 << 16, 20 | 20 << 16});
    w.add(emr::BeginPath, {}).add(emr::MoveToEx, {1, 1}).add(emr::LineTo, {50, 9}).add(emr::EndPath, {});
    w.add(emr::StrokeAndFillPath, {0, 0, 0, 0}).add(emr::RestoreDC, {-1});
    Bytes dib = Dib24(2, 2, {1, 2, 3, 4});
    Bytes p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    // The 2 x 2 source is stretched to 30 x 30; its info header sits at 80, after the 8-byte
    // record header and 72 bytes of fields, and its bits come after the 40-byte info, at 120.
    for (std::uint32_t v : {0u, 0u, 0u, 0u, 2u, 2u, 80u, 40u, 120u, static_cast<std::uint32_t>(dib.size() - 40), 0u,
                            0x00CC0020u, 30u, 30u})
        Put32(p, v);
    p.insert(p.end(), dib.begin(), dib.end());
    w.raw(emr::StretchDIBits, p);
    // Bounds, mode, scales; reference point, 2 characters at 76, no options, an empty
    // rectangle, advances at 80; "AB" and the two advances.
    w.add(emr::ExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 2, 76, 0, 0, 0, 0, 0, 80, 0x00420041, 10, 10});
    return w.bytes();
}

// The Windows-metafile counterpart: rectangles are listed last corner first, and objects are named
// by their slot in creation order, so brush 0, pen 1 and region 2.
Bytes RichWindows() {
    WmfWriter w;
    w.add(meta::CreateBrushIndirect, {2, RefRed, 0, 4}).add(meta::SelectObject, {0});
    w.add(meta::CreatePenIndirect, {2, 3, 0, 0, 0}).add(meta::SelectObject, {1});
    w.add(meta::SaveDC, {}).add(meta::IntersectClipRect, {90, 90, 5, 5});
    w.add(meta::Ellipse, {40, 60, 0, 0}).add(meta::Pie, {0, 48, 48, 96, 96, 96, 0, 0});
    w.add(meta::PolyPolygon, {2, 3, 3, 0, 0, 20, 0, 0, 20, 30, 30, 40, 30, 30, 40});
    w.add(meta::CreateRegion, {0, 6, 0, 0, 0, 1, 0, 0, 0, 96, 96, 2, 10, 20, 0, 50, 2});
    w.add(meta::SelectClipRegion, {2}).add(meta::RestoreDC, {-1});
    Bytes text;
    // The string is 3 characters, padded with a zero to an even length, followed by two
    // coordinates of 10.
    Put16(text, 3);
    for (int b : {0x41, 0x42, 0x43, 0}) text.push_back(static_cast<std::uint8_t>(b));
    Put16(text, 10);
    Put16(text, 10);
    w.raw(meta::TextOut, text);
    Bytes blit;
    // A 32-bit raster operation, then six 16-bit fields, then the bitmap.
    Put32(blit, rop::SrcCopy);
    for (std::int32_t v : {0, 0, 2, 2, 60, 60}) Put16(blit, static_cast<std::uint32_t>(v));
    Bytes dib = Dib24(2, 2, {1, 2, 3, 4});
    blit.insert(blit.end(), dib.begin(), dib.end());
    w.raw(meta::DibBitBlt, blit);
    return w.bytes();
}

TEST(MetafileHostile, EveryPrefixOfAFileIsRejectedOrDrawn) {
    // Every length from the empty file to the whole one, inclusive.
    for (const Bytes& file : {RichEnhanced(), RichWindows()})
        for (std::size_t n = 0; n <= file.size(); ++n)
            ReadAndDraw(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
}

// Each byte set in turn to three values, so each file is read three times per byte.
TEST(MetafileHostile, EveryCorruptedByteIsRejectedOrDrawn) {
    for (const Bytes& file : {RichEnhanced(), RichWindows()})
        for (std::size_t i = 0; i < file.size(); ++i)
            for (std::uint8_t v : {0x00, 0x7F, 0xFF}) {
                Bytes b = file;
                b[i] = v;
                ReadAndDraw(b);
            }
}

TEST(MetafileHostile, UnknownRecordsAreSkippedAndABrokenRecordEndsTheDrawing) {
    EmfWriter w;
    w.add(emr::CreateBrushIndirect, {1, 0, RefRed, 0}).add(emr::SelectObject, {1});
    w.add(emr::Rectangle, {0, 0, 10, 10});
    // Skipped without stopping, like the EMF+ comment after it.
    w.raw(0x4000, Bytes(12, 0xAB));                       // a record type nobody knows
    w.add(emr::Comment, {8, 0x2B464D45, 0x40014001, 0});  // an EMF+ comment
    w.add(emr::Rectangle, {20, 0, 30, 10});
    // The playback stops here, so the third rectangle, at x 40 to 50, stays clear.
    w.add(emr::Polygon, {0, 0, 0, 0, 1000, 50, 50, 60, 60});  // more points than it holds
    w.add(emr::Rectangle, {40, 0, 50, 10});
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(5, 5), Red);
    EXPECT_EQ(r.at(25, 5), Red);
    EXPECT_EQ(r.at(45, 5), Clear);

    WmfWriter m;
    m.add(meta::CreateBrushIndirect, {0, RefRed, 0, 0}).add(meta::SelectObject, {0});
    // Read last corner first, these rectangles span x 0 to 10, 20 to 30 and 40 to 50; 0x0999 is an
    // unknown function.
    m.add(meta::Rectangle, {10, 10, 0, 0}).add(0x0999, {1, 2, 3}).add(meta::Rectangle, {10, 30, 0, 20});
    // This Polygon claims 500 points but holds only one, so the last rectangle is not drawn.
    m.add(meta::Polygon, {500, 1, 2}).add(meta::Rectangle, {10, 50, 0, 40});
    auto rw = DrawMetafile(m.bytes());
    EXPECT_EQ(rw.at(5, 5), Red);
    EXPECT_EQ(rw.at(25, 5), Red);
    EXPECT_EQ(rw.at(45, 5), Clear);

    // The playback names the record it stopped at, and why.
    auto faultOf = [](const Bytes& bytes) {
        auto graphic = std::dynamic_pointer_cast<const metafile::MetafileGraphic>(ReadMetafile(bytes));
        platform::Raster raster(8, 8);
        platform::headless::RasterCanvas canvas(raster);
        return graphic->play(canvas, 0, 0);
    };
    // Records are counted from 0: in the EMF the header record is 0, so the Polygon is 7; the
    // Windows header is not a record, so its Polygon is 5.
    for (auto [bytes, record] : {std::pair{w.bytes(), 7u}, std::pair{m.bytes(), 5u}}) {
        auto fault = faultOf(bytes);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->record, record);
        EXPECT_STREQ(fault->reason, "more points than the record holds");
    }
    // A file with nothing wrong reports no fault.
    EXPECT_FALSE(faultOf(EmfWriter().add(emr::Rectangle, {0, 0, 10, 10}).bytes()).has_value());
}

TEST(MetafileHostile, AbsurdCountsSizesAndCoordinates) {
    // Passes a float's bit pattern as a field, since the writer takes integers.
    auto f = [](float v) -> std::int64_t { return std::bit_cast<std::uint32_t>(v); };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<EmfWriter> cases(12);
    // Claims 0xFFFFFFFF points while holding one.
    cases[0].add(emr::Polygon, {0, 0, 0, 0, 0xFFFFFFFF, 1, 2});
    cases[1].add(emr::PolyPolygon16, {0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 3});
    cases[2].add(emr::ExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0xFFFFFF00});
    // A 100000 x 100000 source with a bits size of 0xFFFFFFFF.
    cases[3].add(emr::StretchDIBits,
                 {0,  0,   0,          0, 0,          0,      0,      0,  100000, 100000, 80,
                  40, 120, 0xFFFFFFFF, 0, 0x00CC0020, 100000, 100000, 40, 100000, 100000, 1 | 24 << 16,
                  0,  0,   0,          0, 0,          0});
    cases[4]
        .add(emr::SelectObject, {0x7FFFFFFF})
        .add(emr::DeleteObject, {0xFFFFFFFF})
        .add(emr::CreatePen, {0xFFFFFFFF, 0, 5, 0, 0});
    // 3000 nested saves, each narrowing the clip, with lefts up to 49.
    for (int i = 0; i < 3000; ++i) cases[5].add(emr::SaveDC, {}).add(emr::IntersectClipRect, {i % 50, 0, 96, 96});
    cases[5].add(emr::Rectangle, {0, 0, 96, 96}).add(emr::RestoreDC, {1}).add(emr::Rectangle, {0, 0, 96, 96});
    cases[6]
        .add(emr::CreatePen, {1, 1, 1, 0, 0})
        .add(emr::SelectObject, {1})
        .add(emr::MoveToEx, {Min32, Min32})
        .add(emr::LineTo, {Max32, Max32});
    cases[6].add(emr::Ellipse, {Min32, Min32, Max32, Max32}).add(emr::Arc, {Min32, 0, Max32, 5, 1, 1, 1, 1});
    // An infinite and NaN transform, then a scale of Max32 to 1.
    cases[7]
        .add(emr::SetWorldTransform, {f(inf), 0, 0, f(nan), 0, 0})
        .add(emr::SetMapMode, {8})
        .add(emr::SetWindowExtEx, {1, 1})
        .add(emr::SetViewportExtEx, {Max32, Max32})
        .add(emr::Rectangle, {0, 0, Max32, Max32});
    cases[8]
        .add(emr::CreatePen, {1, 0, Max32, 0, 0})
        .add(emr::SelectObject, {1})
        .add(emr::Polyline16, {0, 0, 0, 0, 2, 0, 5 | 5 << 16});
    cases[9].add(emr::ExtSelectClipRgn, {0xFFFFFF00, 5, 32, 1, 0x7FFFFFFF, 0});
    // An unknown 40-byte record, then a font with the most negative height, used for text.
    cases[10].raw(0x7FFF, Bytes(40, 0xFF)).add(emr::ExtCreateFontIndirectW, {1, Min32}).add(emr::SelectObject, {1});
    cases[10].add(emr::ExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 1, 76, 0, 0, 0, 0, 0, 0, 0x41});
    // A record whose size runs past the end of the file ends the records there.
    Bytes tail = cases[11].add(emr::Rectangle, {0, 0, 10, 10}).bytes();
    // Once this byte is raised, the copy must still load and draw or be refused with the reader's
    // messages; cases[11] keeps its unchanged bytes.
    tail[108 + 4] = 0xF0;
    // Source rows of a bottom-up bitmap at the ends of the range, and a band of scan
    // lines that starts far below them: counted from the top, they pass 32 bits.
    auto withDib = [](std::initializer_list<std::int64_t> fields) {
        Bytes p(16, 0), dib = Dib24(2, 2, {1, 2, 3, 4});
        for (std::int64_t v : fields) Put32(p, static_cast<std::uint32_t>(v));
        p.insert(p.end(), dib.begin(), dib.end());
        return p;
    };
    // The size of the bits alone, after the 40-byte info header.
    std::int64_t bits = static_cast<std::int64_t>(Dib24(2, 2, {1, 2, 3, 4}).size()) - 40;
    cases.emplace_back().raw(emr::StretchDIBits,
                             withDib({0, 0, 0, Min32, 2, Max32, 80, 40, 120, bits, 0, rop::SrcCopy, 30, 30}));
    // Two fewer fields put the info at 76 and the bits at 116, and the scan band starts at Max32.
    cases.emplace_back().raw(emr::SetDIBitsToDevice, withDib({0, 0, 0, Min32, 2, 2, 76, 40, 116, bits, 0, Max32, 2}));
    for (auto& c : cases) ReadAndDraw(c.bytes());
    ReadAndDraw(tail);
    // The deep clip stack still draws, and restoring the first state lifts every clip.
    auto deep = DrawMetafile(cases[5].bytes(), 96, 96);
    // x = 2 lies left of every clip, so it is painted only if RestoreDC 1 removed them all before
    // the second rectangle.
    EXPECT_EQ(deep.at(2, 50), White);

    WmfWriter w;
    // Counts of 0xFFFF with one value or none behind them.
    w.add(meta::Polygon, {0xFFFF, 1, 2}).add(meta::PolyPolygon, {0xFFFF, 0xFFFF});
    w.add(meta::TextOut, {0x7FFF, 0x41});
    w.add(meta::ExtTextOut, {0, 0, 0x7FFF, 6, 0, 0, 0, 0});
    w.add(meta::CreateRegion, {0, 6, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0xFFFF});
    // More objects than a 16-bit index can name.
    for (int i = 0; i < 70000; ++i) w.add(meta::CreatePalette, {});
    w.add(meta::SelectObject, {0xFFFF}).add(meta::DeleteObject, {0xFFFF});
    ReadAndDraw(w.bytes());
    // Loading alone must not throw for this file.
    EXPECT_NO_THROW(ReadMetafile(w.bytes()));
}

}  // namespace
}  // namespace tovrin
