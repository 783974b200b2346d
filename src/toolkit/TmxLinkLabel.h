// A hyperlink label: its caption turns to LinkFont under the pointer, and a click
// asks the system to open its link.
#pragma once

#include <string>

#include "toolkit/TLabel.h"

namespace tovrin {

enum class TmxLinkLabelStyle { lsStandard, lsInternetLink, lsMailTo };
using enum TmxLinkLabelStyle;

class TmxLinkLabel : public TLabel {
public:
    TmxLinkLabel(TForm& owner, std::string name);

    TFont LinkFont;
    std::string Link;
    TmxLinkLabelStyle LabelStyle = lsInternetLink;
    // With the window system's visual styles in effect the link has no background
    // of its own, so it keeps no colour of one.

    bool Hovered() const { return hovered_; }

    void MouseEnter() override;
    void MouseLeave() override;
    void Click() override;
    // A link named by its caption, described by its address; its action is the click.
    std::optional<platform::AccessibleItem> Accessible() const override;

protected:
    const TFont& PaintFont() const override { return hovered_ && LabelStyle != lsStandard ? LinkFont : Font; }

private:
    bool hovered_ = false;
};

}  // namespace tovrin
