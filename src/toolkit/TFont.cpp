// A control's font.
#include "toolkit/TFont.h"

namespace tovrin {

// Nothing is told at construction: OnChange stays empty until the owning control sets it.
TFont::TFont(std::string name, int height, TColor color, bool bold, int pixelsPerInch)
    : name_(std::move(name)), height_(height), color_(color), bold_(bold), pixelsPerInch_(pixelsPerInch) {}

TFont::TFont(const TFont& other)
    : name_(other.name_),
      height_(other.height_),
      color_(other.color_),
      bold_(other.bold_),
      pixelsPerInch_(other.pixelsPerInch_) {}

TFont& TFont::operator=(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    bold_ = other.bold_;
    pixelsPerInch_ = other.pixelsPerInch_;
    Changed();
    return *this;
}

void TFont::SetName(const std::string& name) {
    if (name.empty()) return;
    name_ = CutFontName(name);
    Changed();
}

// Each setter reports a change even when the new value equals the old one.
void TFont::SetHeight(int height) {
    height_ = height;
    Changed();
}

// Uses the pixels per inch the font was made with, and goes through SetHeight so OnChange is told
// once.
void TFont::SetSize(int points) { SetHeight(FontSizeToHeight(points, pixelsPerInch_)); }

void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}

void TFont::SetBold(bool bold) {
    bold_ = bold;
    Changed();
}

// Colour is not part of the spec; a painter passes it separately, as TLabel::Paint does.
platform::FontSpec TFont::Spec() const {
    platform::FontSpec desc;
    desc.face = name_;
    desc.height = height_;
    // 700 and 400 are the usual bold and normal weights.
    desc.weight = bold_ ? 700 : 400;
    return desc;
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

}  // namespace tovrin
