// A picture box.
#include "toolkit/TImage.h"

namespace tovrin {

void TImage::LoadPicture(const std::string& composedPath) {
    Picture.LoadFromFile(composedPath);
    Invalidate();
}

platform::Point TImage::PictureOrigin() const {
    if (!Center) return {Left(), Top()};
    // Integer division drops the fraction toward zero, so an odd difference leaves the
    // extra pixel on the right or bottom side, for smaller and larger pictures alike.
    platform::Size size = Picture.Size();
    return {Left() + (Width() - size.width) / 2, Top() + (Height() - size.height) / 2};
}

void TImage::Paint(platform::Canvas& canvas) {
    const auto& graphic = Picture.GetGraphic();
    if (!graphic) return;
    platform::Point origin = PictureOrigin();
    graphic->draw(canvas, origin.x, origin.y, Transparent ? Transparency::SeeThrough : Transparency::Opaque);
}

std::optional<platform::AccessibleItem> TImage::Accessible() const {
    if (!OnClick) return std::nullopt;
    platform::AccessibleItem item;
    item.role = platform::AccessibleRole::PushButton;
    item.name = AccessibleName;
    item.hasAction = true;
    return item;
}

}  // namespace tovrin
