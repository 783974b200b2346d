// The single-instance guard's check.
#include "toolkit/TmxOneInstance.h"

#include <cstdio>

#include "config/ApplicationTitle.h"

namespace tovrin {

void TmxOneInstance::Loaded() {
    if (checked_) return;
    platform::Platform& platform = owner_.Platform();
    const std::string title = ApplicationTitle(platform.executablePath(), platform.discFolder());
    // The marker lives in this guard, so its request handler never outlives the form.
    // A window that has not been shown yet stays unshown until its normal time (its
    // creation handler may still be running a box); the box that is open comes forward.
    TForm& owner = owner_;
    auto bringForward = [&owner, &platform] {
        if (owner.Shown()) owner.Handle().restoreOrRaise();
        platform.raiseOpenBox();
    };
    platform::MarkerResult result = platform.createInstanceMarker(title, bringForward);
    switch (result.found) {
        case platform::MarkerResult::Found::Ours: marker_ = std::move(result.marker); break;
        case platform::MarkerResult::Found::AnotherInstance:
            if (OnInstanceExists) OnInstanceExists();
            if (SwitchToPrevious) platform.askPreviousToComeForward(title);
            // The application's quit request: it waits until the loop takes it.
            if (Terminate) platform.postQuit();
            break;
        case platform::MarkerResult::Found::Unavailable:
            // Whatever keeps the marker from us is not an instance of ours: a program
            // that cannot be guarded still starts, and says why it runs unguarded.
            std::fprintf(stderr, "tovrin: running without the one-instance guard: %s\n", result.reason.c_str());
            break;
    }
    checked_ = true;
}

}  // namespace tovrin
