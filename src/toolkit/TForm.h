// The toolkit's form: a top-level window holding drawn controls and native children.
// Contract with the application object (src/app): it constructs the form, calls
// NotifyLoaded() (components finish loading: the single-instance guard checks here),
// then DoCreate() (the creation handler; a failure escapes to the caller), then
// Show() from Run(). Failures escaping an event handler the form dispatches go to
// OnException; closing the form calls OnClose.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Platform.h"

namespace tovrin {

// Something owned by a form that wants to hear when loading is complete.
class TComponent {
public:
    virtual ~TComponent() = default;
    virtual void Loaded() {}
};

class TForm {
public:
    explicit TForm(platform::Platform& platform);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void NotifyLoaded();
    void DoCreate();
    void Show();
    void Close();

    platform::Platform& Platform() { return platform_; }

    std::function<void()> OnCreate;
    // Set by the application object.
    std::function<void()> OnClose;
    std::function<void(const std::exception&)> OnException;

protected:
    void AddComponent(TComponent* component) { components_.push_back(component); }

private:
    platform::Platform& platform_;
    std::vector<TComponent*> components_;
};

}  // namespace tovrin
