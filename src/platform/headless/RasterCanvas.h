// A Canvas that paints onto a Raster in memory, without anti-aliasing, so tests can
// read exact pixels. Text is drawn as one filled box per character (advance = half
// the character height), which is enough to test placement and colour.
#pragma once

#include <vector>

#include "platform/Canvas.h"

namespace tovrin::platform::headless {

class RasterCanvas : public Canvas {
public:
    explicit RasterCanvas(Raster& target);

    void save() override;
    void restore() override;
    void transform(const Matrix& m) override;
    void clipRect(double x, double y, double w, double h) override;
    void clipPath(const Path& path, FillRule rule) override;

    void fillRect(const Rect& r, Rgba color) override;
    void drawRaster(const Raster& raster, int x, int y) override;
    void drawRasterScaled(const Raster& raster, double x, double y, double w, double h) override;

    void fillPath(const Path& path, FillRule rule, const Brush& brush) override;
    void strokePath(const Path& path, const Pen& pen) override;

    void drawText(double x, double y, const std::string& text, const FontSpec& font, Rgba color) override;
    TextMetrics measureText(const std::string& text, const FontSpec& font) override;

    const Matrix& currentTransform() const { return state_.matrix; }

private:
    struct State {
        Matrix matrix;
        std::vector<std::uint8_t> clip;  // one byte per target pixel, 1 = inside; empty = no clip
    };
    void blend(int x, int y, Rgba color);
    bool inClip(int x, int y) const;

    Raster& target_;
    State state_;
    std::vector<State> saved_;
    // The pixels the fill or stroke being painted covers, one byte per target pixel;
    // all zero between paints, so each paint clears only the rows it marked.
    std::vector<std::uint8_t> shape_;
    std::vector<std::uint8_t>& emptyShape();
};

}  // namespace tovrin::platform::headless
