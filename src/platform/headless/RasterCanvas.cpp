// Raster canvas: rectangles, pictures, clip and text boxes. Paths: RasterCanvasPaths.cpp.
#include "platform/headless/RasterCanvas.h"

#include <algorithm>
#include <cmath>

namespace tovrin::platform::headless {

RasterCanvas::RasterCanvas(Raster& target) : target_(target) {}

// The whole state is pushed, so a canvas with a clip copies one byte per target pixel on each
// save.
void RasterCanvas::save() { saved_.push_back(state_); }

void RasterCanvas::restore() {
    // A restore with nothing saved keeps the current state.
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void RasterCanvas::transform(const Matrix& m) { state_.matrix = m.then(state_.matrix); }

// A rectangle clip goes through the path clip, so it follows the current transform and narrows any
// clip already set.
void RasterCanvas::clipRect(double x, double y, double w, double h) {
    clipPath(Path::Box(x, y, w, h), FillRule::Winding);
}

bool RasterCanvas::inClip(int x, int y) const {
    if (x < 0 || y < 0 || x >= target_.width || y >= target_.height) return false;
    // The clip is row-major, one byte per target pixel; an empty clip lets every pixel on the
    // raster through.
    return state_.clip.empty() || state_.clip[static_cast<std::size_t>(y) * target_.width + x] != 0;
}

void RasterCanvas::blend(int x, int y, Rgba c) {
    // Fully transparent colours leave the pixel alone and opaque ones replace it; only partial
    // alpha mixes.
    if (c.a == 0 || !inClip(x, y)) return;
    Rgba& d = target_.at(x, y);
    if (c.a == 255) {
        d = c;
        return;
    }
    auto mix = [&](std::uint8_t s, std::uint8_t t) {
        // Rounded mix: source 255 over 0 at alpha 128 gives (32640 + 127) / 255 = 128. The alpha
        // below truncates: 128 over 255 gives 128 + 127 = 255.
        return static_cast<std::uint8_t>((s * c.a + t * (255 - c.a) + 127) / 255);
    };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(c.a + d.a * (255 - c.a) / 255)};
}

void RasterCanvas::fillRect(const Rect& r, Rgba color) {
    double x0 = r.left, y0 = r.top, x1 = r.right(), y1 = r.bottom();
    state_.matrix.apply(x0, y0);
    state_.matrix.apply(x1, y1);
    // The transformed corners are rounded and ordered, so a mirroring transform still fills. With
    // identity, {0, 0, 10, 5} fills columns 0 to 9 and rows 0 to 4.
    int l = static_cast<int>(std::lround(std::min(x0, x1))), rr = static_cast<int>(std::lround(std::max(x0, x1)));
    int t = static_cast<int>(std::lround(std::min(y0, y1))), b = static_cast<int>(std::lround(std::max(y0, y1)));
    for (int y = std::max(t, 0); y < std::min(b, target_.height); ++y)
        for (int x = std::max(l, 0); x < std::min(rr, target_.width); ++x) blend(x, y, color);
}

void RasterCanvas::drawRaster(const Raster& raster, int x, int y) {
    drawRasterScaled(raster, x, y, raster.width, raster.height);
}

void RasterCanvas::drawRasterScaled(const Raster& raster, double x, double y, double w, double h) {
    if (raster.empty() || w == 0 || h == 0) return;
    // Map every device pixel of the destination box back to a source pixel (nearest).
    double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    state_.matrix.apply(x0, y0);
    state_.matrix.apply(x1, y1);
    int l = static_cast<int>(std::lround(std::min(x0, x1))), r = static_cast<int>(std::lround(std::max(x0, x1)));
    int t = static_cast<int>(std::lround(std::min(y0, y1))), b = static_cast<int>(std::lround(std::max(y0, y1)));
    // A box that rounds to no whole pixel draws nothing.
    if (r <= l || b <= t) return;
    bool flipX = x1 < x0, flipY = y1 < y0;
    for (int dy = std::max(t, 0); dy < std::min(b, target_.height); ++dy) {
        // Nearest source row, widened to long long so large sizes cannot overflow. Example: a
        // 4-row picture over 8 rows maps row 5 to 5 * 4 / 8 = 2.
        int sy = static_cast<int>((static_cast<long long>(dy - t) * raster.height) / (b - t));
        if (flipY) sy = raster.height - 1 - sy;
        for (int dx = std::max(l, 0); dx < std::min(r, target_.width); ++dx) {
            int sx = static_cast<int>((static_cast<long long>(dx - l) * raster.width) / (r - l));
            if (flipX) sx = raster.width - 1 - sx;
            blend(dx, dy, raster.at(sx, sy));
        }
    }
}

namespace {
int characterHeight(const FontSpec& font) {
    // A negative height is taken as the character height itself; a positive one is cut to four
    // fifths (20 gives 16); zero falls back to 13.
    if (font.height < 0) return -font.height;
    if (font.height > 0) return std::max(1, font.height * 4 / 5);
    return 13;
}

std::size_t utf8Length(const std::string& s) {
    // UTF-8 continuation bytes are not counted, so each code point counts once.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

TextMetrics RasterCanvas::measureText(const std::string& text, const FontSpec& font) {
    int h = characterHeight(font);
    double advance = std::max(1, h / 2);
    // Example: height 13 gives advance 6, so "abc" measures 18 wide, 13 high, and ceil(3.25) = 4
    // for the last value.
    return {advance * static_cast<double>(utf8Length(text)), static_cast<double>(h), std::ceil(h / 4.0)};
}

void RasterCanvas::drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) {
    // One box per visible character, from the baseline up to the character height;
    // spaces and tabs leave a gap.
    int h = characterHeight(font);
    int advance = std::max(1, h / 2);
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Continuation bytes are skipped, so a multibyte character takes a single column.
        if ((c & 0xC0) == 0x80) continue;
        if (c != ' ' && c != '\t') {
            // Each box is one pixel narrower than the advance, leaving a gap between neighbours;
            // it goes through fillRect, so the transform and clip apply.
            fillRect({static_cast<int>(std::lround(x)) + column * advance, static_cast<int>(std::lround(y)) - h,
                      std::max(1, advance - 1), h},
                     color);
        }
        ++column;
    }
    // The underline lies one pixel below the baseline and spans every column, spaces included.
    if (font.underline)
        fillRect({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)) + 1, column * advance, 1}, color);
}

}  // namespace tovrin::platform::headless
