// A control's font: face, height, colour and bold style, as the window system picks it.
#pragma once

#include <functional>
#include <string>

#include "config/Conversions.h"
#include "platform/Canvas.h"

namespace tovrin {

class TFont {
public:
    // Height follows the Windows convention: negative = character height in pixels.
    TFont(std::string name, int height, TColor color, bool bold, int pixelsPerInch = 96);
    // A copy takes the face, height, colour and style; each font keeps its own
    // OnChange, and assigning one tells it.
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    const std::string& Name() const { return name_; }
    // An empty name leaves the face as it was; a longer one is cut to 31 characters.
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at the screen's pixels per inch, rounded to the nearest pixel.
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);

    platform::FontSpec Spec() const;

    // Told after every change, so the owning control can redraw or resize.
    std::function<void()> OnChange;

private:
    void Changed();

    std::string name_;
    int height_;
    TColor color_;
    bool bold_;
    int pixelsPerInch_;
};

}  // namespace tovrin
