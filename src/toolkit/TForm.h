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
#include <string>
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
    // The window, created from CreateParams and the design on first use.
    platform::NativeWindow& Handle();
    bool HandleAllocated() const { return window_ != nullptr; }

    std::function<void()> OnCreate;

    // The window system's title of the window (the taskbar shows it).
    void SetTaskbarTitle(const std::string& title);
    const std::string& TaskbarTitle() const { return taskbarTitle_; }

    // Services of the application object, set by it; each has a stand-alone default.
    std::function<void()> OnClose;                                   // default: post the quit
    std::function<void(const std::exception&)> OnException;          // default: error box
    std::function<void(const std::string&)> OnShowMessage;           // default: notice box
    std::function<void()> OnMinimize;                                // default: iconify
    void ShowMessage(const std::string& text);
    void MinimizeApplication();

protected:
    void AddComponent(TComponent* component) { components_.push_back(component); }

private:
    class Events;
    platform::Platform& platform_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<platform::NativeWindow> window_;
    std::vector<TComponent*> components_;
    std::string taskbarTitle_;
};

}  // namespace tovrin
