// What the GTK backend's signal handlers share: the toolkit's mouse buttons, and the
// wall that keeps the toolkit's failures out of GTK's C frames (EventDelivery.h).
#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "platform/EventDelivery.h"
#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// The toolkit's button for a GDK button number; none for the side buttons, which the
// program knows nothing of.
inline std::optional<MouseButton> ButtonOf(guint button) {
    switch (button) {
        case GDK_BUTTON_PRIMARY: return MouseButton::Left;
        case GDK_BUTTON_MIDDLE: return MouseButton::Middle;
        case GDK_BUTTON_SECONDARY: return MouseButton::Right;
        default: return std::nullopt;
    }
}

}  // namespace tovrin::platform::gtk
