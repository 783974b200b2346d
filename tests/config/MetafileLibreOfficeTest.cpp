// Metafiles written by LibreOffice (from tests/data/metafile/drawing.svg) drawn on the
// raster canvas and compared with LibreOffice's own rendering of the same files:
// filled areas in the same places and colours, lines within a pixel or two, and
// nothing drawn where the metafile draws nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "config/picture/PngDecoder.h"
#include "support/MetafileDrawing.h"

namespace tovrin {
namespace {

using platform::Raster;
using platform::Rgba;

test::Bytes ReadData(const std::string& name) {
    std::ifstream in(std::string(TOVRIN_TEST_DATA) + "/metafile/" + name, std::ios::binary);
    return test::Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
};

Box AreaOf(const Raster& r, Rgba color, int tolerance) {
    Box b;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y).a == 255 && Near(r.at(x, y), color, tolerance)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The middle of the dark run crossing column x (rows) or row y (columns).
double DarkMiddle(const Raster& r, int fixed, bool alongColumn, int from, int to) {
    double sum = 0;
    int n = 0;
    for (int i = from; i <= to; ++i) {
        Rgba p = alongColumn ? r.at(fixed, i) : r.at(i, fixed);
        if (p.a == 255 && p.r < 100 && p.g < 100 && p.b < 100) {
            sum += i;
            ++n;
        }
    }
    return n ? sum / n : -100;
}

class MetafileLibreOffice : public testing::TestWithParam<const char*> {};

TEST_P(MetafileLibreOffice, MatchesLibreOfficesRendering) {
    std::string kind = GetParam();
    auto graphic = ReadMetafile(ReadData("drawing." + kind));
    Raster reference = picture::DecodePng(ReadData("libreoffice-" + kind + ".png"));
    ASSERT_EQ(graphic->size(), (platform::Size{reference.width, reference.height}));
    Raster ours(reference.width, reference.height);
    platform::headless::RasterCanvas canvas(ours);
    graphic->draw(canvas, 0, 0, Transparency::SeeThrough);

    // Filled areas: the same boxes within three pixels (a faint anti-aliased tip is
    // not counted in the reference), the same colour in the middle.
    for (Rgba color : {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}, Rgba{0, 160, 0, 255}}) {
        Box want = AreaOf(reference, color, 40), got = AreaOf(ours, color, 0);
        ASSERT_FALSE(want.empty());
        EXPECT_NEAR(got.left, want.left, 3) << int(color.r) << "," << int(color.g) << "," << int(color.b);
        EXPECT_NEAR(got.top, want.top, 3);
        EXPECT_NEAR(got.right, want.right, 3);
        EXPECT_NEAR(got.bottom, want.bottom, 3);
        EXPECT_EQ(ours.at((want.left + want.right) / 2, (want.top + want.bottom) / 2), color);
    }

    // The two black lines of the cross, found beside the filled shapes.
    Box blue = AreaOf(reference, {0, 0, 255, 255}, 40);
    int crossX = blue.right - 8, lineRow = blue.bottom + 20;
    double wantRow = DarkMiddle(reference, crossX, true, blue.bottom + 2, reference.height - 1);
    double wantColumn = DarkMiddle(reference, lineRow + 8, false, blue.left + 10, reference.width - 1);
    ASSERT_GT(wantRow, 0);
    ASSERT_GT(wantColumn, 0);
    // LibreOffice fits these pictures about 1% smaller than their headers say, so
    // lines far to the right land up to two pixels further left in its rendering.
    EXPECT_NEAR(DarkMiddle(ours, crossX, true, blue.bottom + 2, reference.height - 1), wantRow, 2);
    EXPECT_NEAR(DarkMiddle(ours, lineRow + 8, false, blue.left + 10, reference.width - 1), wantColumn, 2);

    // The text (drawn as boxes here) starts where LibreOffice's does and sits on its baseline.
    Box wantText = AreaOf(reference, {128, 0, 128, 255}, 60), gotText = AreaOf(ours, {128, 0, 128, 255}, 0);
    ASSERT_FALSE(gotText.empty());
    EXPECT_NEAR(gotText.left, wantText.left, 3);
    EXPECT_NEAR(gotText.bottom, wantText.bottom, 2);

    // Where the reference shows plain paper all around, nothing is drawn.
    int stray = 0;
    for (int y = 2; y < reference.height - 2; ++y)
        for (int x = 2; x < reference.width - 2; ++x) {
            bool paper = true;
            for (int dy = -2; dy <= 2 && paper; ++dy)
                for (int dx = -2; dx <= 2 && paper; ++dx)
                    paper = reference.at(x + dx, y + dy) == Rgba{255, 255, 255, 255};
            bool nearText =
                x >= wantText.left - 4 && x <= wantText.right + 12 && y >= wantText.top - 4 && y <= wantText.bottom + 4;
            if (paper && !nearText && ours.at(x, y).a != 0) ++stray;
        }
    EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, MetafileLibreOffice, testing::Values("emf", "wmf"));

}  // namespace
}  // namespace tovrin
