// Caption layout of labels: ampersand marks and tab stops.
#include "toolkit/LabelText.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

namespace {

// Counts the bytes of the UTF-8 sequence from its lead byte; a continuation or invalid byte counts
// as one, and the count is clipped to the bytes left, so a cut-off sequence never reads past the
// end.
std::size_t Utf8Length(const std::string& s, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - at);
}

}  // namespace

LabelText ParseAmpersands(const std::string& caption) {
    LabelText out{{}, std::string::npos};
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out.text += caption[i];
            continue;
        }
        if (i + 1 >= caption.size()) break;  // a lone mark at the end shows nothing
        if (caption[i + 1] == '&') {
            out.text += '&';
            ++i;
            continue;
        }
        // The offset is where the next character will land in text, so "&File" gives "File" with 0
        // underlined.
        out.underlined = out.text.size();  // the last mark wins
    }
    return out;
}

LabelLayout LayOutLabel(const std::string& caption, const platform::FontSpec& font, platform::Canvas& canvas) {
    LabelText parsed = ParseAmpersands(caption);
    // Binding the temporary to the const reference keeps it alive for the whole function.
    const std::string& text = parsed.text.empty() ? std::string(" ") : parsed.text;

    LabelLayout layout;
    platform::TextMetrics line = canvas.measureText(text, font);
    layout.ascent = line.ascent;
    layout.descent = line.descent;
    // At least 8 units, so a zero-width "x" cannot turn the tab arithmetic below into a division
    // by zero.
    const double tabStop = 8 * std::max(1.0, canvas.measureText("x", font).width);

    double x = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = text.find('\t', start);
        std::string run = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // Offsets in text count the tab bytes too, so the underline falls only in the run that
        // spans it.
        if (parsed.underlined != std::string::npos && parsed.underlined >= start &&
            parsed.underlined < start + run.size()) {
            std::size_t offset = parsed.underlined - start;
            layout.hasUnderline = true;
            layout.underlineX = x + canvas.measureText(run.substr(0, offset), font).width;
            layout.underlineWidth = canvas.measureText(run.substr(offset, Utf8Length(run, offset)), font).width;
        }
        layout.runs.push_back({x, run});
        x += canvas.measureText(run, font).width;
        if (tab == std::string::npos) break;
        // Always the next stop strictly past x: with stops of 40, x = 35 goes to 40 and x = 40
        // goes to 80.
        x = (std::floor(x / tabStop) + 1) * tabStop;
        start = tab + 1;
    }
    // A caption that ends in a tab is as wide as that last tab stop.
    layout.width = x;
    return layout;
}

}  // namespace tovrin
