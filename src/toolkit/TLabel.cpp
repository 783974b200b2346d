// A label.
#include "toolkit/TLabel.h"

#include <cmath>
#include <optional>

#include "toolkit/LabelText.h"
#include "toolkit/TForm.h"

namespace tovrin {

// The label starts with the form's default face and height at the form's pixels per inch; a font
// change only repaints, so an auto-sized box is refitted by AdjustSize at the next paint.
TLabel::TLabel(TForm& owner, std::string name)
    : TControl(owner, std::move(name)), Font("MS Sans Serif", -11, clWindowText, false, owner.PixelsPerInch()) {
    Font.OnChange = [this] { Invalidate(); };
}

// The caption may also be the accessible name, so a screen reader is told to look again.
void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    Invalidate();
    Owner().AccessibilityChanged();
}

std::string TLabel::ShownText() const { return ParseAmpersands(caption_).text; }

std::optional<platform::AccessibleItem> TLabel::Accessible() const {
    platform::AccessibleItem item;
    item.role = platform::AccessibleRole::Label;
    item.name = AccessibleName.empty() ? ShownText() : AccessibleName;
    // An empty name, or one of only spaces and tabs, keeps the label out of the screen reader's
    // list.
    if (item.name.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return item;
}

void TLabel::AdjustSize(platform::Canvas& canvas) {
    if (!AutoSize) return;
    // Both sizes are rounded up, e.g. a width of 40.2 gives 41; SetBounds returns early when the
    // box is unchanged, so each paint does not ask for another.
    LabelLayout layout = LayOutLabel(caption_, Font.Spec(), canvas);
    SetBounds(Left(), Top(), static_cast<int>(std::ceil(layout.width)),
              static_cast<int>(std::ceil(layout.ascent + layout.descent)));
}

void TLabel::Paint(platform::Canvas& canvas) {
    // An opaque label first covers its box with the form's colour.
    if (!Transparent) canvas.fillRect(BoundsRect(), Owner().ColorRgba(Owner().Color));
    const TFont& font = PaintFont();
    const platform::Rgba colour = Owner().ColorRgba(font.Color());
    LabelLayout layout = LayOutLabel(caption_, font.Spec(), canvas);
    double baseline = Top() + layout.ascent;
    for (const auto& run : layout.runs)
        if (!run.text.empty()) canvas.drawText(Left() + run.x, baseline, run.text, font.Spec(), colour);
    if (layout.hasUnderline) {
        int x = static_cast<int>(std::lround(Left() + layout.underlineX));
        // A width below half a pixel rounds to 0 and is raised to 1, so the underline always
        // shows.
        int width = std::max(1, static_cast<int>(std::lround(layout.underlineWidth)));
        canvas.fillRect({x, static_cast<int>(std::lround(baseline)) + 1, width, 1}, colour);
    }
}

}  // namespace tovrin
