// Toolkit code runs from the system's callbacks (GTK signals, window procedures), and a
// C++ failure must not unwind through the system's C frames: one that escapes an event
// is told on stderr and the event dropped; the program goes on.
#pragma once

#include <cstdio>
#include <exception>

namespace tovrin::platform {

// Runs f for one event of the kind `what` ("a list event").
template <typename F>
void Deliver(const char* what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovrin: unhandled failure in %s: %s\n", what, e.what());
    }
}

}  // namespace tovrin::platform
