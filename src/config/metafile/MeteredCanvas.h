// The canvas a metafile plays on: it charges what each drawing call will cost to the
// playback's budget before passing the call on, so a call the budget cannot pay is
// never drawn. With no canvas behind it, it only counts: the trial of a picture at
// loading.
//
// What a call costs, in steps: one, plus for each path segment one and its length in
// pixels (a stroke also its length times the pen's width, per 1024 pixels), plus the
// area a fill or raster covers, per 1024 pixels; a text 8, and 4 per character, and
// its characters' area. Lengths and areas are capped at what a window can show. The
// costs depend only on the calls, never on what the canvas answers, so the trial and
// every drawing of one picture cost the same; only text is measured, and the trial
// measures it at its largest.
#pragma once

#include "config/metafile/PlaybackBudget.h"
#include "platform/Canvas.h"

namespace tovrin::metafile {

class MeteredCanvas final : public platform::Canvas {
public:
    // target: where the drawing goes; nullptr to count only.
    MeteredCanvas(platform::Canvas* target, PlaybackBudget& budget) : target_(target), budget_(budget) {}
    // Restores what is still saved, also after a playback that ended early.
    ~MeteredCanvas() override;
    MeteredCanvas(const MeteredCanvas&) = delete;
    MeteredCanvas& operator=(const MeteredCanvas&) = delete;

    PlaybackBudget& budget() { return budget_; }

    void save() override;
    void restore() override;
    void transform(const platform::Matrix& m) override;
    void clipRect(double x, double y, double w, double h) override;
    void clipPath(const platform::Path& path, platform::FillRule rule) override;
    void fillRect(const platform::Rect& r, platform::Rgba color) override;
    void drawRaster(const platform::Raster& raster, int x, int y) override;
    void drawRasterScaled(const platform::Raster& raster, double x, double y, double w, double h) override;
    void fillPath(const platform::Path& path, platform::FillRule rule, const platform::Brush& brush) override;
    void strokePath(const platform::Path& path, const platform::Pen& pen) override;
    void drawText(double x, double y, const std::string& text, const platform::FontSpec& font,
                  platform::Rgba color) override;
    platform::TextMetrics measureText(const std::string& text, const platform::FontSpec& font) override;

private:
    platform::Canvas* target_;
    PlaybackBudget& budget_;
    int saved_ = 0;
};

}  // namespace tovrin::metafile
