// A hyperlink label.
#include "toolkit/TmxLinkLabel.h"

#include "toolkit/TForm.h"

namespace tovrin {

TmxLinkLabel::TmxLinkLabel(TForm& owner, std::string name)
    : TLabel(owner, std::move(name)), LinkFont("Arial", -9, clBlue, false, owner.PixelsPerInch()) {
    // The hovered caption is drawn in LinkFont, so changing it needs a repaint.
    LinkFont.OnChange = [this] { Invalidate(); };
}

void TmxLinkLabel::MouseEnter() {
    hovered_ = true;
    Invalidate();
}

void TmxLinkLabel::MouseLeave() {
    hovered_ = false;
    Invalidate();
}

void TmxLinkLabel::Click() {
    // OnClick handlers run before anything is opened. An empty Link, or lsStandard, opens nothing.
    TLabel::Click();
    if (Link.empty()) return;
    if (LabelStyle == lsInternetLink) Owner().Platform().shellOpen(Link);
    else if (LabelStyle == lsMailTo) Owner().Platform().shellOpen("mailto:" + Link);
}

std::optional<platform::AccessibleItem> TmxLinkLabel::Accessible() const {
    platform::AccessibleItem item;
    item.role = platform::AccessibleRole::Link;
    item.name = AccessibleName.empty() ? ShownText() : AccessibleName;
    // The mail style's description carries the same "mailto:" prefix that Click opens.
    item.description = LabelStyle == lsMailTo ? "mailto:" + Link : Link;
    item.hasAction = true;
    return item;
}

}  // namespace tovrin
