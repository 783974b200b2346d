// The application object: start-up, main form, loop, quit and failure reporting.
#include "app/TApplication.h"

#include <cstdio>
#include <cstdlib>

#include "app/ApplicationTitle.h"
#include "app/ErrorTexts.h"
#include "app/FailureDescription.h"
#include "app/ProgramIcon.h"
#include "config/picture/IconGraphic.h"
#include "config/picture/ReadIcon.h"
#include "config/system/SystemFiles.h"
#include "platform/PlatformBinding.h"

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

}  // namespace

TApplication::TApplication() = default;
TApplication::TApplication(platform::Platform& platform) : platform_(&platform) {}
TApplication::~TApplication() = default;

platform::Platform& TApplication::Platform() {
    if (!platform_) {
        platform::PlatformFactory factory = platform::BoundPlatformFactory();
        if (!factory) {
            std::fputs("No window system is linked into this program.\n", stderr);
            std::exit(1);
        }
        ownPlatform_ = factory();
        platform_ = ownPlatform_.get();
    }
    return *platform_;
}

// Nothing to prepare for the page view on this platform: binding the platform is all.
void TApplication::Initialize() { Platform(); }

std::string TApplication::Title() {
    if (title_.empty()) title_ = ApplicationTitle(Platform().executablePath());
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
    Platform().showErrorBox(Title(), ErrorBoxText(failure.what()));
}

void TApplication::ShowMessage(const std::string& text) { Platform().showNoticeBox(Title(), text); }

void TApplication::ReportLastResort(std::exception_ptr failure) {
    FailureDescription about = DescribeFailure(failure);
    std::string exe = Platform().executablePath();
    std::string module = exe.substr(exe.find_last_of(system::PathSeparators()) + 1);
    Platform().showLastResortReport("Application Error",
                                    LastResortText(about.typeName, module, about.address, about.message));
    ended_ = true;
    exitCode_ = 1;
}

}  // namespace tovrin
