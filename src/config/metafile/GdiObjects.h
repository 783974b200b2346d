// The drawing objects a metafile creates and selects: pens, brushes, fonts, regions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "config/metafile/MetafileConstants.h"
#include "platform/Canvas.h"

namespace tovrin::metafile {

struct PenObject {
    enum class Style { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, UserStyle, Alternate };
    Style style = Style::Solid;
    double width = 0;  // logical units; 0 = one pixel whatever the mapping
    platform::Rgba color{0, 0, 0, 255};
    bool geometric = false;  // extended pens with a geometric width keep dashes when wide
    platform::LineCap cap = platform::LineCap::Round;
    platform::LineJoin join = platform::LineJoin::Round;
};

struct BrushObject {
    enum class Kind { Solid, Null, Hatch, Pattern };
    Kind kind = Kind::Solid;
    platform::Rgba color{255, 255, 255, 255};
    platform::HatchStyle hatch = platform::HatchStyle::Horizontal;
    std::shared_ptr<const platform::Raster> pattern;
    // A two-colour pattern drawn in the text colour (black pixels) and the
    // background colour (white pixels) of the moment it fills.
    bool monochrome = false;
};

struct FontObject {
    std::int32_t height = 0;      // logical units; negative = character height, positive = cell height
    std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    std::int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    std::uint8_t charset = 1;     // DEFAULT_CHARSET
    std::string face = "System";  // UTF-8
};

// A region as rectangles in the coordinates the record gives them (logical for
// Windows metafiles, reference-device pixels for enhanced ones).
struct RegionObject {
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
};

struct PaletteObject {};

using GdiObject = std::variant<std::monostate, PenObject, BrushObject, FontObject, RegionObject, PaletteObject>;

// Windows colour reference 0x00BBGGRR as an opaque colour.
inline platform::Rgba ColorFromRef(std::uint32_t ref) {
    return {static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
            static_cast<std::uint8_t>((ref >> 16) & 0xFF), 255};
}

inline PenObject::Style PenStyleFromCode(std::uint32_t code) {
    std::uint32_t s = code & pen::StyleMask;
    return s <= pen::Alternate ? static_cast<PenObject::Style>(s) : PenObject::Style::Solid;
}

inline platform::LineCap PenCapFromCode(std::uint32_t code) {
    switch (code & pen::EndCapMask) {
        case pen::EndCapSquare: return platform::LineCap::Square;
        case pen::EndCapFlat: return platform::LineCap::Flat;
        default: return platform::LineCap::Round;
    }
}

inline platform::LineJoin PenJoinFromCode(std::uint32_t code) {
    switch (code & pen::JoinMask) {
        case pen::JoinBevel: return platform::LineJoin::Bevel;
        case pen::JoinMiter: return platform::LineJoin::Miter;
        default: return platform::LineJoin::Round;
    }
}

// A brush from its style, colour and hatch codes (solid, null, hatched); pattern
// brushes come with their bitmap and are made by the caller.
inline BrushObject BrushFromCodes(std::uint32_t style, std::uint32_t colorRef, std::uint32_t hatch) {
    BrushObject b;
    b.color = ColorFromRef(colorRef);
    switch (style) {
        case brush::Solid: b.kind = BrushObject::Kind::Solid; break;
        case brush::Hatched:
            b.kind = BrushObject::Kind::Hatch;
            b.hatch =
                hatch <= brush::LastHatch ? static_cast<platform::HatchStyle>(hatch) : platform::HatchStyle::Horizontal;
            break;
        case brush::Null:
        default: b.kind = BrushObject::Kind::Null; break;  // null, and patterns that came without a bitmap
    }
    return b;
}

}  // namespace tovrin::metafile
