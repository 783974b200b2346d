// A picture box: draws its picture at the picture's own size, centred in the box or
// at its top-left corner, with or without the picture's see-through parts.
#pragma once

#include "config/TPicture.h"
#include "toolkit/TControl.h"

namespace tovrin {

class TImage : public TControl {
public:
    using TControl::TControl;

    TPicture Picture;
    bool Center = false;
    bool Transparent = false;

    // Loads a picture file (a composed path) and redraws; on failure the box keeps
    // its picture and the error goes on.
    void LoadPicture(const std::string& composedPath);

    // Where the picture's top-left corner lies in client coordinates.
    platform::Point PictureOrigin() const;
    void Paint(platform::Canvas& canvas) override;
    // A picture with a click action is a push button; any other is decoration.
    std::optional<platform::AccessibleItem> Accessible() const override;
};

}  // namespace tovrin
