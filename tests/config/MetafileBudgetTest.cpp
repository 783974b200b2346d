// The playback budget: a metafile that would cost more to draw than any picture may
// is not valid when it is loaded, and one that loads is drawn whole, never stopped by
// the budget at a repaint.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "config/Errors.h"
#include "config/metafile/MetafileConstants.h"
#include "config/metafile/MetafileGraphic.h"
#include "config/metafile/MeteredCanvas.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using namespace test;
using metafile::kPlaybackLimits;

// EMR_CREATEDIBPATTERNBRUSHPT into slot: a side x side run-length (BI_RLE8) bitmap of
// palette entry 1 (red): a few bytes a row, side * side pixels once decoded.
Bytes RunLengthBrush(std::uint32_t slot, int side) {
    Bytes bits;
    for (int y = 0; y < side; ++y) {
        for (int left = side; left > 0; left -= 255)
            bits.insert(bits.end(), {static_cast<std::uint8_t>(std::min(left, 255)), 1});
        bits.insert(bits.end(), {0, static_cast<std::uint8_t>(y + 1 == side ? 1 : 0)});
    }
    Bytes info = DibInfoHeader(side, side, 8, 2);
    info[16] = 1;  // BI_RLE8
    for (std::uint32_t entry : {0x000000u, 0xFF0000u}) Put32(info, entry);
    Bytes p;
    for (std::uint32_t v : {slot, 0u, 32u, static_cast<std::uint32_t>(info.size()),
                            static_cast<std::uint32_t>(32 + info.size()), static_cast<std::uint32_t>(bits.size())})
        Put32(p, v);
    p.insert(p.end(), info.begin(), info.end());
    p.insert(p.end(), bits.begin(), bits.end());
    return p;
}

// Brushes, each selected and filling the middle of the picture.
Bytes PatternBrushes(int count, int side) {
    EmfWriter w;
    for (int i = 1; i <= count; ++i)
        w.raw(emr::CreateDibPatternBrushPt, RunLengthBrush(i, side))
            .add(emr::SelectObject, {i})
            .add(emr::Rectangle, {10, 10, 86, 86});
    return w.bytes();
}

// One Polyline16 with that many points along the top row.
Bytes Points(std::int64_t count) {
    std::vector<std::int64_t> params{0, 0, 0, 0, count};
    for (std::int64_t i = 0; i < count; ++i) params.push_back(i % 96);
    return EmfWriter().add(emr::Polyline16, params).bytes();
}

// One ExtTextOutW of that many characters, without advances.
Bytes Characters(std::int64_t count) {
    std::vector<std::int64_t> params{0, 0, 0, 0, 1, 0, 0, 5, 20, count, 76, 0, 0, 0, 0, 0, 0};
    for (std::int64_t i = 0; i < (count + 1) / 2; ++i) params.push_back(0x00410041);
    return EmfWriter().add(emr::ExtTextOutW, params).bytes();
}

Bytes Records(std::int64_t count) {
    EmfWriter w;
    for (std::int64_t i = 0; i < count; ++i) w.add(emr::SetBkMode, {1});
    return w.bytes();
}

Bytes ReadData(const std::string& name) {
    std::ifstream in(std::string(TOVRIN_TEST_DATA) + "/../../" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(MetafileBudget, APictureThatCostsMoreThanTheBudgetIsNotValid) {
    const std::int64_t steps = static_cast<std::int64_t>(kPlaybackLimits.steps);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"two 4096 x 4096 run-length brushes (300 KB of file)", PatternBrushes(2, 4096)},
        {"one 4096 x 4096 brush decoded, then copied to fill", PatternBrushes(1, 4096)},
        {"as many points as the budget has steps", Points(steps)},
        {"as many characters", Characters(steps)},
        {"more records", Records(steps + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadMetafile(c.bytes);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Metafile is not valid");
            EXPECT_STREQ(e.reason(), metafile::kOverBudget);
        }
    }
}

TEST(MetafileBudget, APictureWithinTheBudgetIsDrawnWholeAndCostsNoMoreThanItsTrial) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"three 1024 x 1024 run-length brushes", PatternBrushes(3, 1024)},
        {"a text of a thousand characters", Characters(1000)},
        {"the sample skin's metafile", ReadData("examples/disc/skin/center.wmf")},
        {"a LibreOffice drawing", ReadData("tests/data/metafile/drawing.emf")},
        {"the same as a Windows metafile", ReadData("tests/data/metafile/drawing.wmf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        auto graphic = std::dynamic_pointer_cast<const metafile::MetafileGraphic>(ReadMetafile(c.bytes));
        ASSERT_TRUE(graphic);
        metafile::PlaybackCost trial, drawn;
        EXPECT_FALSE(graphic->trial(&trial).has_value());
        platform::Raster raster(200, 400);
        platform::headless::RasterCanvas canvas(raster);
        EXPECT_FALSE(graphic->play(canvas, 3, 5, &drawn).has_value());
        EXPECT_EQ(drawn.pixels, trial.pixels);
        EXPECT_LE(drawn.steps, trial.steps);
        EXPECT_GT(drawn.steps, 0u);
    }
    // The brushes are decoded and each copied once to fill: all their pixels, twice.
    auto brushes = std::dynamic_pointer_cast<const metafile::MetafileGraphic>(ReadMetafile(PatternBrushes(3, 1024)));
    metafile::PlaybackCost spent;
    brushes->trial(&spent);
    EXPECT_EQ(spent.pixels, 2u * 3 * 1024 * 1024);
    EXPECT_EQ(DrawMetafile(PatternBrushes(3, 1024)).at(48, 48), Red);
}

TEST(MetafileBudget, ACallTheBudgetCannotPayIsNotDrawnAndSavedStatesAreGivenBack) {
    platform::Raster raster(8, 8, Clear);
    platform::headless::RasterCanvas target(raster);
    metafile::PlaybackBudget budget({0, 3});
    {
        metafile::MeteredCanvas canvas(&target, budget);
        canvas.save();
        canvas.clipRect(0, 0, 1, 1);
        canvas.save();
        EXPECT_THROW(canvas.fillRect({0, 0, 8, 8}, Red), metafile::OverBudget);
        EXPECT_THROW(canvas.drawText(0, 5, std::string(10, 'x'), {}, Red), metafile::OverBudget);
    }
    EXPECT_EQ(budget.spent().steps, 3u);
    EXPECT_EQ(CountColor(raster, Red), 0);
    // The clip of the playback is gone with it.
    target.fillRect({0, 0, 8, 8}, Green);
    EXPECT_EQ(CountColor(raster, Green), 64);
}

}  // namespace
}  // namespace tovrin
