// The application object: start-up, main form, loop, quit and failure reporting.
#include "app/TApplication.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "app/ErrorTexts.h"
#include "app/FailureDescription.h"
#include "app/ProgramIcon.h"
#include "app/StartArguments.h"
#include "config/ApplicationTitle.h"
#include "config/DiscFolder.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/ReadIcon.h"
#include "platform/SystemFiles.h"

namespace tovrin {

TApplication Application;

namespace {

// The program icon marks the main window and its taskbar button; a picture that
// cannot be read leaves the window manager's default.
void ApplyProgramIcon(platform::NativeWindow& window) {
    try {
        auto icon = std::dynamic_pointer_cast<const picture::IconGraphic>(picture::ReadIcon(ProgramIconFile()));
        if (icon) window.setIcon(icon->pixels());
    } catch (const std::exception&) {}
}

// The executable's file name without its folder.
std::string ModuleName(platform::Platform& platform) {
    std::string exe = platform.executablePath();
    return exe.substr(exe.find_last_of(system::PathSeparators()) + 1);
}

}  // namespace

TApplication::TApplication() = default;
TApplication::TApplication(platform::Platform& platform) : platform_(&platform) {}
TApplication::~TApplication() = default;

void TApplication::UsePlatform(std::unique_ptr<platform::Platform> platform) {
    ownPlatform_ = std::move(platform);
    platform_ = ownPlatform_.get();
}

platform::Platform& TApplication::Platform() {
    if (!platform_) {
        std::fputs("No window system was given to this program.\n", stderr);
        std::exit(1);
    }
    return *platform_;
}

// Nothing to prepare for the page view: takes the folder the command line names,
// without an argument the program's own, as a disc's autorun starts it.
void TApplication::Initialize() {
    platform::Platform& platform = Platform();
    const StartRequest start = ReadStartArguments(platform.arguments(), ModuleName(platform));
    std::string named = start.disc;
    switch (start.kind) {
        case StartRequest::Kind::ProgramFolder: return;
        case StartRequest::Kind::Wrong: return EndAtStart(start.problem);
        case StartRequest::Kind::ChooseDisc: {
            const platform::FolderChoice choice = platform.chooseFolder("Choose a disc folder");
            using Outcome = platform::FolderChoice::Outcome;
            if (choice.outcome == Outcome::NoChooser) return;  // the program's own folder then
            if (choice.outcome == Outcome::Cancelled) {
                ended_ = true;
                return;
            }
            named = choice.folder;
            break;
        }
        case StartRequest::Kind::DiscFolder: break;
    }
    const DiscFolder disc = FindDiscFolder(named);
    if (disc.folder.empty()) return EndAtStart(disc.problem);
    platform.setDiscFolder(disc.folder);
    title_.clear();  // the title names the disc from now on
}

void TApplication::EndAtStart(const std::string& problem) {
    Platform().showErrorBox(Title(), problem);
    ended_ = true;
    exitCode_ = 2;
}

std::string TApplication::Title() {
    if (title_.empty()) title_ = ApplicationTitle(Platform().executablePath(), Platform().discFolder());
    return title_;
}

void TApplication::Construct(std::unique_ptr<TForm> form) {
    form->SetTaskbarTitle(Title());
    form->OnClose = [this] { Terminate(); };
    form->OnException = [this](const std::exception& failure) { HandleException(failure); };
    form->OnShowMessage = [this](const std::string& text) { ShowMessage(text); };
    form->OnMinimize = [this] { Minimize(); };
    form->NotifyLoaded();
    ApplyProgramIcon(form->Handle());
    try {
        form->DoCreate();
    } catch (const std::exception& failure) {
        HandleException(failure);
    }
    if (!mainForm_) mainForm_ = std::move(form);
}

int TApplication::Run() {
    if (ended_ || !mainForm_) return exitCode_;
    try {
        mainForm_->Show();
    } catch (...) {
        ReportLastResort(std::current_exception());
        mainForm_.reset();
        return exitCode_;
    }
    Platform().runLoop();
    // Shutdown: the form and its components go, the guard's marker with them.
    mainForm_.reset();
    ended_ = true;
    return exitCode_;
}

void TApplication::Terminate() { Platform().postQuit(); }

void TApplication::Minimize() {
    if (!mainForm_) return;
    platform::NativeWindow& window = mainForm_->Handle();
    if (!window.iconified()) window.iconify();
}

void TApplication::HandleException(const std::exception& failure) {
    try {
        Platform().showErrorBox(Title(), ErrorBoxText(FailureMessage(failure)));
    } catch (const std::bad_alloc&) {
        // Memory ran out again while the box was made: the box once more, in words
        // short enough to need no memory of ours (the title is made at start).
        Platform().showErrorBox(title_, "Out of memory.");
    }
}

void TApplication::ShowMessage(const std::string& text) { Platform().showNoticeBox(Title(), text); }

void TApplication::ReportLastResort(std::exception_ptr failure) {
    FailureDescription about = DescribeFailure(failure);
    Platform().showLastResortReport(
        "Application Error", LastResortText(about.typeName, ModuleName(Platform()), about.address, about.message));
    ended_ = true;
    exitCode_ = 1;
}

}  // namespace tovrin
