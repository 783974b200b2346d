// The application object: start-up, the main form, the message loop, the quit, and
// the reporting of failures (error box, notice box, last-resort report).
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "toolkit/TForm.h"

namespace tovrin {

class TApplication {
public:
    // The program's own: its platform is given by UsePlatform before anything else.
    TApplication();
    // On a given platform (tests).
    explicit TApplication(platform::Platform& platform);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The platform the program runs on, from then on owned by the application.
    void UsePlatform(std::unique_ptr<platform::Platform> platform);

    // Reads the command line: no argument serves the program's
    // own folder; a disc folder (or --choose and the folder chosen) is served as if the
    // program stood in it. A folder that cannot be opened, or a wrong argument, is
    // shown in the error box and the program ends with exit code 2 without a window;
    // a chooser closed without a choice ends it with 0.
    void Initialize();

    // Constructs the form, lets its components finish loading (the single-instance
    // guard checks here) and runs its creation handler under the error box. The
    // first form created becomes the main form. A failure while the form is being
    // constructed ends the program: last-resort report, exit code 1.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        reference = nullptr;
        if (ended_) return;
        try {
            auto form = std::make_unique<TFormClass>(Platform());
            reference = form.get();
            Construct(std::move(form));
        } catch (...) {
            reference = nullptr;
            ReportLastResort(std::current_exception());
        }
    }

    // Shows the main form and runs the loop until a quit is taken; shuts down and
    // returns the process's exit code.
    int Run();

    void Terminate();  // requests the quit; returns at once
    void Minimize();   // iconifies the main form; nothing when it is already
    std::string Title();
    void HandleException(const std::exception& failure);  // the error box
    void ShowMessage(const std::string& text);            // the notice box

    TForm* MainForm() { return mainForm_.get(); }
    platform::Platform& Platform();

private:
    void Construct(std::unique_ptr<TForm> form);
    void EndAtStart(const std::string& problem);
    void ReportLastResort(std::exception_ptr failure);

    platform::Platform* platform_ = nullptr;
    std::unique_ptr<platform::Platform> ownPlatform_;
    std::unique_ptr<TForm> mainForm_;
    std::string title_;
    bool ended_ = false;
    int exitCode_ = 0;
};

// The program's application object.
extern TApplication Application;

}  // namespace tovrin
