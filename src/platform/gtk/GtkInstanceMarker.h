// The per-user instance marker: a lock and a Unix socket in a folder that only the user
// can enter (the private runtime folder), named from the normalised display
// (platform/DisplayName.h) and the application title. The lock decides which of two
// starts goes on and vanishes with its process; the socket carries a later instance's
// request to come forward. The display stands for the login session: the same user's
// sessions on different displays each run their own instance.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

// Takes the lock and opens the socket, or finds another instance of this user holding
// them. When no private folder can be had, or the lock is held by something that does
// not answer as an instance of this user, the marker is unavailable, with the reason.
// The holder serves requests on the GLib main loop and runs onBringForward for each
// valid one.
MarkerResult CreateSocketInstanceMarker(const std::string& display, const std::string& title,
                                        std::function<void()> onBringForward);

// Sends the one request there is to the holder of the marker; gives up quietly.
void AskSocketMarkerHolderToComeForward(const std::string& display, const std::string& title);

}  // namespace tovrin::platform::gtk
