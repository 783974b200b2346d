// Metafile text and bitmaps on the raster canvas (which draws each character as a
// box: the font's height tall, half as wide, on the baseline), and what text the
// records carry once decoded.
#include <gtest/gtest.h>

#include "config/metafile/CodePages.h"
#include "config/metafile/MetafileConstants.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using namespace test;

// Keeps every text the player draws, then draws it as the raster canvas does.
class TextRecordingCanvas : public platform::headless::RasterCanvas {
public:
    using RasterCanvas::RasterCanvas;
    // Records the text and font the player passes, then defers to RasterCanvas, so the pixels
    // still match an unwrapped canvas.
    void drawText(double x, double y, const std::string& text, const platform::FontSpec& font,
                  platform::Rgba color) override {
        texts.push_back(text);
        fonts.push_back(font);
        RasterCanvas::drawText(x, y, text, font, color);
    }
    std::vector<std::string> texts;
    std::vector<platform::FontSpec> fonts;
};

// Parameters of ExtCreateFontIndirectW: object slot 1, then LOGFONTW with width 0, escapement and
// orientation both equal to escapement, the italic, underline, strike-out and charset bytes, four
// zeroed precision and quality bytes, and the face in UTF-16 padded with zeros to 64 bytes.
Bytes FontRecord(std::int32_t height, std::int32_t escapement, std::uint8_t charset, const std::u16string& face,
                 std::int32_t weight = 400, bool italic = false, bool underline = false) {
    Bytes p;
    Put32(p, 1);
    for (std::int32_t v : {height, 0, escapement, escapement, weight}) Put32(p, static_cast<std::uint32_t>(v));
    p.push_back(italic);
    p.push_back(underline);
    p.push_back(0);
    p.push_back(charset);
    Put32(p, 0);
    Bytes f = Utf16(face);
    f.resize(64, 0);
    p.insert(p.end(), f.begin(), f.end());
    return p;
}

// An ExtTextOut record's parameters: the text at (x, y), optional advances.
Bytes TextRecord(int x, int y, const Bytes& text, std::uint32_t chars, const std::vector<std::int32_t>& dx = {},
                 std::uint32_t options = 0, std::array<std::int32_t, 4> rect = {0, 0, 0, 0}) {
    // Bounds, graphics mode 1 and two zero scales come first, then the EMRTEXT: reference point,
    // character count, string offset, options, rectangle and dx offset. Offsets count from the
    // record start: 8 + 16 + 4 + 8 + 8 + 4 + 4 + 4 + 16 + 4 = 76.
    Bytes p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    Put32(p, 1);
    Put32(p, 0);
    Put32(p, 0);
    Put32(p, static_cast<std::uint32_t>(x));
    Put32(p, static_cast<std::uint32_t>(y));
    Put32(p, chars);
    Bytes padded = text;
    while (padded.size() % 4) padded.push_back(0);
    Put32(p, 76);
    Put32(p, options);
    for (auto v : rect) Put32(p, static_cast<std::uint32_t>(v));
    // A zero offset means no advances, so the player falls back to its own character widths.
    Put32(p, dx.empty() ? 0 : static_cast<std::uint32_t>(76 + padded.size()));
    p.insert(p.end(), padded.begin(), padded.end());
    for (auto d : dx) Put32(p, static_cast<std::uint32_t>(d));
    return p;
}

// Height -20 makes each character a 20-pixel-tall box on the raster canvas; bkMode 1 draws no
// background, while 2 fills green behind the text.
EmfWriter BlueTextWriter(std::int64_t align = 0, std::int64_t bkMode = 1) {
    EmfWriter w;
    w.raw(emr::ExtCreateFontIndirectW, FontRecord(-20, 0, 0, u"Arial")).add(emr::SelectObject, {1});
    w.add(emr::SetTextColor, {RefBlue}).add(emr::SetBkMode, {bkMode}).add(emr::SetBkColor, {RefGreen});
    w.add(emr::SetTextAlign, {align});
    return w;
}

TEST(MetafileText, TopLeftAlignedTextHangsBelowItsPoint) {
    // Default alignment 0 hangs the text below its point: rows 10 to 29.
    auto r = DrawMetafile(BlueTextWriter().raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"AB"), 2)).bytes());
    EXPECT_EQ(r.at(12, 10), Blue);
    EXPECT_EQ(r.at(12, 29), Blue);
    EXPECT_EQ(r.at(12, 30), Clear);
    EXPECT_EQ(r.at(12, 9), Clear);
    EXPECT_EQ(r.at(22, 15), Blue);  // second character, ten pixels on
    EXPECT_EQ(r.at(19, 15), Clear);
}

TEST(MetafileText, CentredOnTheBaseline) {
    // 24 | 6 is TA_BASELINE | TA_CENTER; the two characters, 20 pixels wide together, start at 48
    // - 10 = 38, and rows above the baseline at 50 end at 49.
    auto r = DrawMetafile(BlueTextWriter(24 | 6).raw(emr::ExtTextOutW, TextRecord(48, 50, Utf16(u"AB"), 2)).bytes());
    EXPECT_EQ(r.at(38, 40), Blue);
    EXPECT_EQ(r.at(37, 40), Clear);
    EXPECT_EQ(r.at(38, 49), Blue);
    EXPECT_EQ(r.at(38, 50), Clear);
}

TEST(MetafileText, AdvancesPlaceEachCharacter) {
    auto r =
        DrawMetafile(BlueTextWriter().raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"AB"), 2, {30, 30})).bytes());
    EXPECT_EQ(r.at(42, 15), Blue);
    EXPECT_EQ(r.at(22, 15), Clear);
}

TEST(MetafileText, BackgroundFillsBehindOpaqueText) {
    auto r = DrawMetafile(BlueTextWriter(0, 2).raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"AB"), 2)).bytes());
    EXPECT_EQ(r.at(19, 15), Green);  // between the characters
    EXPECT_EQ(r.at(12, 32), Green);  // below the baseline
    EXPECT_EQ(r.at(12, 15), Blue);
    // ETO_OPAQUE fills its rectangle whatever the mode.
    auto rect = DrawMetafile(
        BlueTextWriter().raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"A"), 1, {}, 2, {0, 0, 60, 60})).bytes());
    EXPECT_EQ(rect.at(55, 55), Green);
    EXPECT_EQ(rect.at(60, 60), Clear);
}

TEST(MetafileText, PolyTextOutDrawsEachOfItsTexts) {
    // Two texts of one character each, their strings after the two descriptions.
    Bytes p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    // Graphics mode 1, two zero scales, then a count of 2 texts.
    for (std::uint32_t v : {1u, 0u, 0u, 2u}) Put32(p, v);
    for (std::uint32_t y : {10u, 50u}) {
        // Each 40-byte EMRTEXT has a string offset: 8 header + 16 bounds + 16 = 40, plus two texts
        // of 40, gives 120 for 'A' and 122 for 'B'.
        for (std::uint32_t v : {10u, y, 1u, y == 10 ? 120u : 122u, 0u, 0u, 0u, 0u, 0u, 0u}) Put32(p, v);
    }
    Bytes text = Utf16(u"AB");
    p.insert(p.end(), text.begin(), text.end());
    auto r = DrawMetafile(BlueTextWriter().raw(97, p).bytes());  // EMR_POLYTEXTOUTW
    EXPECT_EQ(r.at(12, 15), Blue);
    EXPECT_EQ(r.at(12, 55), Blue);
    EXPECT_EQ(r.at(12, 40), Clear);
}

TEST(MetafileText, GlyphNumbersDrawOnlyTheOpaqueRectangle) {
    // ETO_GLYPH_INDEX | ETO_OPAQUE: the numbers name glyphs of a font we do not have.
    auto r =
        DrawMetafile(BlueTextWriter()
                         .raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"\x24\x25"), 2, {}, 0x12, {0, 0, 60, 60}))
                         .bytes());
    EXPECT_EQ(CountColor(r, Blue), 0);
    EXPECT_EQ(r.at(30, 30), Green);
}

TEST(MetafileText, ClippedTextStaysInItsRectangle) {
    auto r = DrawMetafile(
        BlueTextWriter().raw(emr::ExtTextOutW, TextRecord(10, 10, Utf16(u"AB"), 2, {}, 4, {0, 0, 15, 96})).bytes());
    EXPECT_EQ(r.at(12, 15), Blue);
    EXPECT_EQ(r.at(22, 15), Clear);
}

TEST(MetafileText, DecodesBothFormsAndKeepsTheFont) {
    Bytes ansi = {'C', 'a', 'f', 0xE9, 0x80};
    EmfWriter w;
    w.raw(emr::ExtCreateFontIndirectW, FontRecord(-30, 900, 0, u"Times New Roman", 700, true, true));
    w.add(emr::SelectObject, {1});
    w.raw(emr::ExtTextOutA, TextRecord(10, 50, ansi, 5));
    // The count is 3 because the emoji takes a surrogate pair of UTF-16 units.
    w.raw(emr::ExtTextOutW, TextRecord(10, 90, Utf16(u"\u0416\U0001F600"), 3));
    auto graphic = ReadMetafile(w.bytes());
    platform::Raster raster(96, 96);
    TextRecordingCanvas canvas(raster);
    // The draw goes straight to the recording canvas, so its texts and fonts can be checked after
    // decoding.
    graphic->draw(canvas, 0, 0, Transparency::SeeThrough);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0], "Caf\u00e9\u20ac");
    EXPECT_EQ(canvas.texts[1], "\u0416\U0001F600");
    const auto& f = canvas.fonts[0];
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_EQ(f.height, -30);
    EXPECT_EQ(f.weight, 700);
    EXPECT_TRUE(f.italic);
    EXPECT_TRUE(f.underline);
    // Escapement is in tenths of a degree: 900 becomes 90.
    EXPECT_DOUBLE_EQ(f.escapementDeg, 90);
}

// unitsPerChar records how many bytes each decoded character took, 2 for a double-byte lead and
// trail.
TEST(MetafileText, CharacterSetChoosesTheCodePage) {
    struct Case {
        std::uint8_t charset;
        Bytes bytes;
        std::vector<std::string> chars;
        std::vector<std::size_t> units;
    } cases[] = {
        {0, {0x80}, {"\u20ac"}, {1}},
        {1, {0xE9}, {"\u00e9"}, {1}},
        {204, {0xC0, 0xFF}, {"\u0410", "\u044f"}, {1, 1}},
        {238, {0xA5}, {"\u0104"}, {1}},
        {161, {0xC1}, {"\u0391"}, {1}},
        {128, {0x95, 0x5C, 0x41}, {"\u8868", "A"}, {2, 1}},  // Shift-JIS, trail byte 0x5C
        {129, {0xC7, 0xD1}, {"\ud55c"}, {2}},
        {134, {0xD6, 0xD0}, {"\u4e2d"}, {2}},
        {136, {0xA4, 0xA4}, {"\u4e2d"}, {2}},
    };
    for (const auto& c : cases) {
        // Each charset picks a code page; the Shift-JIS case checks that a trail byte of 0x5C
        // stays part of its character.
        auto text = metafile::DecodeAnsiText(c.bytes, c.charset);
        EXPECT_EQ(text.chars, c.chars) << int(c.charset);
        EXPECT_EQ(text.unitsPerChar, c.units) << int(c.charset);
    }
}

TEST(MetafileText, WindowsTextRecords) {
    WmfWriter w;
    Bytes font;
    // The 16-bit LOGFONT starts with height, width, escapement, orientation and weight; charset
    // 204 in the byte fields makes 0xC1 decode as U+0411.
    for (std::int32_t v : {-20, 0, 0, 0, 400}) Put16(font, static_cast<std::uint32_t>(v));
    for (int b : {0, 0, 0, 204, 0, 0, 0, 0}) font.push_back(static_cast<std::uint8_t>(b));
    for (char c : std::string("Arial")) font.push_back(static_cast<std::uint8_t>(c));
    font.push_back(0);
    w.raw(meta::CreateFontIndirect, font).add(meta::SelectObject, {0});
    w.add(meta::SetTextColor, {RefBlue & 0xFFFF, RefBlue >> 16}).add(meta::SetBkMode, {1});
    Bytes text;
    // META_TEXTOUT holds the length, then the string padded to an even size, then y and x.
    Put16(text, 3);
    for (int b : {0x41, 0xC1, 0x43, 0}) text.push_back(static_cast<std::uint8_t>(b));  // padded to an even length
    Put16(text, 10);                                                                   // y
    Put16(text, 10);                                                                   // x
    w.raw(meta::TextOut, text);
    Bytes ext;
    // META_EXTTEXTOUT holds y, x, length and options first; "xy" and its two advances of 40
    // follow.
    for (std::int32_t v : {60, 10, 2, 0}) Put16(ext, static_cast<std::uint32_t>(v));  // y, x, length, options
    ext.push_back('x');
    ext.push_back('y');
    Put16(ext, 40);
    Put16(ext, 40);
    w.raw(meta::ExtTextOut, ext);
    auto graphic = ReadMetafile(w.bytes());
    platform::Raster raster(96, 96);
    TextRecordingCanvas canvas(raster);
    graphic->draw(canvas, 0, 0, Transparency::SeeThrough);
    ASSERT_GE(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0], "A\u0411C");
    EXPECT_EQ(raster.at(12, 15), Blue);
    EXPECT_EQ(raster.at(52, 65), Blue);  // the second character of "xy", 40 units on
    EXPECT_EQ(raster.at(22, 65), Clear);
}

// A 2 x 2 picture: red, green over blue, white.
Bytes Quadrants() { return Dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}); }

// EMR_STRETCHDIBITS: bounds, destination x and y, source rectangle, bitmap-info offset 80 (8 + 16
// + 24 + 32) with 40 bytes, bits at 80 + 40 = 120, usage 0, the ROP, and the destination size
// last. Quadrants() is a 40-byte header followed by pixels, hence size - 40.
Bytes StretchDibParams(std::array<std::int32_t, 4> dest, std::array<std::int32_t, 4> src,
                       std::uint32_t rop = rop::SrcCopy) {
    Bytes dib = Quadrants();
    Bytes p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    for (auto v : {dest[0], dest[1], src[0], src[1], src[2], src[3]}) Put32(p, static_cast<std::uint32_t>(v));
    Put32(p, 80);
    Put32(p, 40);
    Put32(p, 120);
    Put32(p, static_cast<std::uint32_t>(dib.size() - 40));
    Put32(p, 0);
    Put32(p, rop);
    Put32(p, static_cast<std::uint32_t>(dest[2]));
    Put32(p, static_cast<std::uint32_t>(dest[3]));
    p.insert(p.end(), dib.begin(), dib.end());
    return p;
}

TEST(MetafileBitmaps, StretchDibitsFillsItsBox) {
    auto r =
        DrawMetafile(EmfWriter().raw(emr::StretchDIBits, StretchDibParams({10, 10, 40, 40}, {0, 0, 2, 2})).bytes());
    // A 40 x 40 destination splits into 20-pixel quadrants.
    EXPECT_EQ(r.at(15, 15), Red);
    EXPECT_EQ(r.at(45, 15), Green);
    EXPECT_EQ(r.at(15, 45), Blue);
    EXPECT_EQ(r.at(45, 45), White);
    EXPECT_EQ(r.at(9, 9), Clear);
    EXPECT_EQ(r.at(50, 50), Clear);
    // A source rectangle counts its rows from the bottom of a bottom-up bitmap.
    auto part =
        DrawMetafile(EmfWriter().raw(emr::StretchDIBits, StretchDibParams({10, 10, 40, 40}, {1, 0, 1, 1})).bytes());
    // Source row 0 is the bottom row (blue, white) of a bottom-up bitmap, so x 1 gives white
    // everywhere.
    EXPECT_EQ(CountColor(part, White), 40 * 40);
    // AND with white leaves what lies beneath.
    auto anded = DrawMetafile(
        EmfWriter().raw(emr::StretchDIBits, StretchDibParams({10, 10, 40, 40}, {0, 0, 2, 2}, 0x008800C6)).bytes());
    EXPECT_EQ(anded.at(45, 45), Clear);
    EXPECT_EQ(anded.at(15, 15), Red);
}

TEST(MetafileBitmaps, BitBltWithAndWithoutBitmap) {
    Bytes dib = Quadrants();
    Bytes p;
    for (int i = 0; i < 4; ++i) Put32(p, 0);
    // Destination 20,20 of size 2 x 2, SRCCOPY, and source 0,0; the identity transform follows.
    for (std::uint32_t v : {20u, 20u, 2u, 2u, 0x00CC0020u, 0u, 0u}) Put32(p, v);
    for (int i = 0; i < 6; ++i) Put32(p, i == 0 || i == 3 ? 0x3F800000u : 0u);  // identity transform
    // Background colour and usage, then bitmap info at 100 (8 + 16 + 28 + 24 + 8 + 16) and bits at
    // 100 + 40 = 140.
    for (std::uint32_t v : {0u, 0u, 100u, 40u, 140u, static_cast<std::uint32_t>(dib.size() - 40)}) Put32(p, v);
    p.insert(p.end(), dib.begin(), dib.end());
    EmfWriter w;
    w.add(emr::CreateBrushIndirect, {1, 0, RefBlue, 0}).add(emr::SelectObject, {1});
    // PATCOPY without a bitmap paints the brush; WHITENESS paints white.
    w.add(emr::BitBlt,
          {0, 0, 0, 0, 50, 50, 10, 10, 0x00F00021, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0});
    w.add(emr::BitBlt,
          {0, 0, 0, 0, 70, 50, 10, 10, 0x00FF0062, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0});
    w.raw(emr::BitBlt, p);
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(55, 55), Blue);
    EXPECT_EQ(r.at(60, 60), Clear);
    EXPECT_EQ(r.at(75, 55), White);
    EXPECT_EQ(r.at(20, 20), Red);
    EXPECT_EQ(r.at(21, 21), White);
    EXPECT_EQ(r.at(22, 22), Clear);
}

TEST(MetafileBitmaps, StretchBltAndSetDibitsToDevice) {
    Bytes dib = Quadrants();
    // StretchBlt: the 2 x 2 source stretched into 30 x 30 at (10, 10).
    Bytes stretch;
    for (int i = 0; i < 4; ++i) Put32(stretch, 0);
    // Same layout as BitBlt, but with a source size after the bitmap sizes, which moves the bitmap
    // info to 108 and the bits to 148.
    for (std::uint32_t v : {10u, 10u, 30u, 30u, 0x00CC0020u, 0u, 0u}) Put32(stretch, v);
    for (int i = 0; i < 6; ++i) Put32(stretch, i == 0 || i == 3 ? 0x3F800000u : 0u);
    for (std::uint32_t v : {0u, 0u, 108u, 40u, 148u, static_cast<std::uint32_t>(dib.size() - 40), 2u, 2u})
        Put32(stretch, v);
    stretch.insert(stretch.end(), dib.begin(), dib.end());
    // SetDIBitsToDevice: pixel for pixel at (60, 60), whatever the logical scale; the
    // record holds rows 2 and 3 (from the bottom) of a bitmap four rows tall.
    Bytes device;
    for (int i = 0; i < 4; ++i) Put32(device, 0);
    // Destination 30,30; source 0,2 of size 2 x 2; info at 76, bits at 116; usage 0; start scan 2
    // and two scans.
    for (std::uint32_t v :
         {30u, 30u, 0u, 2u, 2u, 2u, 76u, 40u, 116u, static_cast<std::uint32_t>(dib.size() - 40), 0u, 2u, 2u})
        Put32(device, v);
    Bytes band = dib;
    // Byte 8 is the low byte of the header's height, now 4, so the two rows stored are rows 2 and
    // 3 of a taller bitmap.
    band[8] = 4;
    device.insert(device.end(), band.begin(), band.end());
    EmfWriter w;
    w.raw(77, stretch);
    // The window-to-viewport scale of 2 sends logical (30, 30) to pixel (60, 60) while the bitmap
    // keeps its 2 x 2 size.
    w.add(emr::SetMapMode, {8}).add(emr::SetWindowExtEx, {1, 1}).add(emr::SetViewportExtEx, {2, 2});
    w.raw(80, device);
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(12, 12), Red);
    EXPECT_EQ(r.at(38, 38), White);
    EXPECT_EQ(r.at(40, 40), Clear);
    EXPECT_EQ(r.at(60, 60), Red);
    EXPECT_EQ(r.at(61, 61), White);
    EXPECT_EQ(r.at(62, 62), Clear);
}

TEST(MetafileBitmaps, WindowsBitmapRecords) {
    WmfWriter w;
    Bytes stretch;
    Put32(stretch, rop::SrcCopy);
    // Parameters run in reverse: usage, source height and width, source y and x, destination
    // height and width, then y and x, giving 40 x 40 at (10, 10).
    for (std::int32_t v : {0, 2, 2, 0, 0, 40, 40, 10, 10}) Put16(stretch, static_cast<std::uint32_t>(v));
    Bytes dib = Quadrants();
    stretch.insert(stretch.end(), dib.begin(), dib.end());
    w.raw(meta::StretchDib, stretch);
    Bytes blit;
    Put32(blit, rop::SrcCopy);
    // Source y 0, x 0, size 2 x 2, drawn one to one at (60, 60).
    for (std::int32_t v : {0, 0, 2, 2, 60, 60}) Put16(blit, static_cast<std::uint32_t>(v));
    blit.insert(blit.end(), dib.begin(), dib.end());
    w.raw(meta::DibBitBlt, blit);
    Bytes stretchBlt;
    Put32(stretchBlt, rop::SrcCopy);
    // Source 1 x 1 at x 1, y 0 into 10 x 10 at (10, 80); the green result shows y 0 picks the top
    // row here.
    for (std::int32_t v : {1, 1, 0, 1, 10, 10, 80, 10}) Put16(stretchBlt, static_cast<std::uint32_t>(v));
    stretchBlt.insert(stretchBlt.end(), dib.begin(), dib.end());
    w.raw(meta::DibStretchBlt, stretchBlt);  // the top-right pixel into 10 x 10 at (10, 80)
    auto r = DrawMetafile(w.bytes());
    EXPECT_EQ(r.at(15, 85), Green);
    EXPECT_EQ(r.at(20, 85), Clear);
    EXPECT_EQ(r.at(15, 15), Red);
    EXPECT_EQ(r.at(45, 45), White);
    EXPECT_EQ(r.at(60, 60), Red);
    EXPECT_EQ(r.at(61, 61), White);
    EXPECT_EQ(r.at(62, 62), Clear);
}

}  // namespace
}  // namespace tovrin
