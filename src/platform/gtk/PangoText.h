// Text through Pango: fonts chosen by the Windows height convention, one-line text
// drawn from the left end of its baseline, and its measurements.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "platform/Canvas.h"

namespace tovrin::platform::gtk {

// The font's em size in pixels for its height: negative = character height (the em),
// positive = cell height (ascent + descent), 0 = a default.
double emPixels(const FontSpec& font);

// A new description (face, absolute size, weight, style); free with
// pango_font_description_free.
PangoFontDescription* fontDescription(const FontSpec& font);

// Draws with the current source of cr; (x, y) is the left end of the baseline.
void drawPangoText(cairo_t* cr, double x, double y, const std::string& text, const FontSpec& font);
TextMetrics measurePangoText(cairo_t* cr, const std::string& text, const FontSpec& font);

}  // namespace tovrin::platform::gtk
