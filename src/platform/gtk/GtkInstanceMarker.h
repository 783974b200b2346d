// The per-user instance marker: an abstract-namespace Unix socket named from the user
// id, the display and the application title, through which a later instance asks to
// come forward. The display stands for the login session: the same user's sessions
// on different displays each run their own instance.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Binds the socket (atomic, gone with the process). When it exists already, or cannot
// be made at all, another instance counts as running. The holder serves requests on
// the GLib main loop and runs onBringForward for each valid one.
MarkerResult CreateSocketInstanceMarker(const std::string& display, const std::string& title,
                                        std::function<void()> onBringForward);

// Sends the one request there is to the holder of the marker; gives up quietly.
void AskSocketMarkerHolderToComeForward(const std::string& display, const std::string& title);

}  // namespace tovrin::platform::gtk
