// How a label lays out its caption on one line: "&" marks the next character as
// underlined and "&&" shows one "&"; tabs jump to stops every 8 average characters.
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace tovrin {

struct LabelText {
    std::string text;        // the caption without its "&" marks
    std::size_t underlined;  // byte offset of the underlined character in text, or npos
};

LabelText ParseAmpersands(const std::string& caption);

struct LabelLayout {
    struct Run {
        double x;          // from the label's left edge
        std::string text;  // no tabs
    };
    std::vector<Run> runs;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    bool hasUnderline = false;
    double underlineX = 0;  // from the label's left edge
    double underlineWidth = 0;
};

// An empty caption measures as one space.
LabelLayout LayOutLabel(const std::string& caption, const platform::FontSpec& font, platform::Canvas& canvas);

}  // namespace tovrin
