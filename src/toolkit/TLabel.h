// A label: one line of text in its font, its box fitted to the text (AutoSize).
#pragma once

#include <string>

#include "toolkit/TControl.h"
#include "toolkit/TFont.h"

namespace tovrin {

class TLabel : public TControl {
public:
    TLabel(TForm& owner, std::string name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    TFont Font;
    bool AutoSize = true;
    bool Transparent = true;  // else the box is filled with the form's colour

    void AdjustSize(platform::Canvas& canvas) override;
    void Paint(platform::Canvas& canvas) override;
    // A label read out with the text it shows; a label that shows none is left out.
    std::optional<platform::AccessibleItem> Accessible() const override;

protected:
    // The caption as shown: without its "&" marks.
    std::string ShownText() const;

    // The font the caption is drawn in now.
    virtual const TFont& PaintFont() const { return Font; }

private:
    std::string caption_;
};

}  // namespace tovrin
