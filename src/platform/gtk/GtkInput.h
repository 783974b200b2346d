// What the GTK backend's signal handlers share: the toolkit's mouse buttons, and the
// wall that keeps the toolkit's failures out of GTK's C frames.
#pragma once

#include <gdk/gdk.h>

#include <cstdio>
#include <exception>
#include <optional>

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

// Runs f from a GTK signal: toolkit code must not unwind through GTK's C frames, so a
// failure escaping it is told on stderr as one of `what` ("a list event").
template <typename F>
void Deliver(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovrin: unhandled failure in %s: %s\n", what, e.what());
    }
}

}  // namespace tovrin::platform::gtk
