// Text through Pango: font choice by the Windows height convention, drawing, measuring.
#include "platform/gtk/PangoText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace tovrin::platform::gtk {

namespace {

constexpr double kDefaultEm = 12;      // height 0: the system's usual text size
constexpr double kReferenceEm = 1000;  // size at which a face's proportions are read
constexpr const char* kFallbackFace = "Liberation Sans";

PangoFontDescription* describe(const FontSpec& font, double em) {
    PangoFontDescription* d = pango_font_description_new();
    // Discs are made on Windows: a face this system lacks (MS Sans Serif, Tahoma ...)
    // falls back to the face with Arial's widths rather than to a wider default.
    std::string families = font.face.empty() ? std::string(kFallbackFace) : font.face + "," + kFallbackFace;
    pango_font_description_set_family(d, families.c_str());
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 1000);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// Ascent + descent of the face per pixel of em, remembered per face and weight.
double cellPerEm(const FontSpec& font) {
    static std::map<std::pair<std::string, int>, double> known;
    auto key = std::make_pair(font.face, font.weight);
    if (auto it = known.find(key); it != known.end()) return it->second;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* d = describe(font, kReferenceEm);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, d, nullptr);
    double cell =
        static_cast<double>(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
        PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    pango_font_description_free(d);
    g_object_unref(context);
    double ratio = cell > 0 ? cell / kReferenceEm : 1.0;
    known.emplace(key, ratio);
    return ratio;
}

PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const FontSpec& font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = fontDescription(font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

double emPixels(const FontSpec& font) {
    if (font.height < 0) return -static_cast<double>(font.height);
    if (font.height > 0) return font.height / cellPerEm(font);
    return kDefaultEm;
}

PangoFontDescription* fontDescription(const FontSpec& font) { return describe(font, emPixels(font)); }

void drawPangoText(cairo_t* cr, double x, double y, const std::string& text, const FontSpec& font) {
    PangoLayout* layout = layoutFor(cr, text, font);
    double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_translate(cr, x, y);
    // Escapement turns the baseline counter-clockwise on a screen whose y grows down.
    if (font.escapementDeg != 0) cairo_rotate(cr, -font.escapementDeg * std::numbers::pi / 180.0);
    cairo_move_to(cr, 0, -baseline);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

TextMetrics measurePangoText(cairo_t* cr, const std::string& text, const FontSpec& font) {
    PangoLayout* layout = layoutFor(cr, text, font);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    g_object_unref(layout);
    return {static_cast<double>(logical.width), baseline, logical.height - baseline};
}

}  // namespace tovrin::platform::gtk
