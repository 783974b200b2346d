// The single-instance guard: a component of the main form that, when the form has
// finished loading, makes sure only one instance per application title runs.
#pragma once

#include <functional>
#include <memory>

#include "platform/Platform.h"
#include "toolkit/TForm.h"

namespace tovrin {

class TmxOneInstance : public TComponent {
public:
    explicit TmxOneInstance(TForm& owner) : owner_(owner) {}

    // When another instance is running: bring its window forward, request the quit
    // of this one, and call OnInstanceExists first when assigned.
    bool SwitchToPrevious = true;
    bool Terminate = true;
    std::function<void()> OnInstanceExists;

    // Makes the check once: takes the instance marker, or finds it held by another
    // instance, or runs unguarded (saying so on standard error) when it cannot be had.
    void Loaded() override;

    bool Checked() const { return checked_; }
    bool HoldsMarker() const { return marker_ != nullptr; }

private:
    TForm& owner_;
    std::unique_ptr<platform::InstanceMarker> marker_;  // held until the guard goes
    bool checked_ = false;
};

}  // namespace tovrin
