// The GTK 3 platform: process facts, the message loop and its quit, boxes, the
// instance marker and the shell's open operation. Windows come from the window factory.
#pragma once

#include "platform/Platform.h"

namespace tovrin::platform::gtk {

class GtkPlatform : public Platform {
public:
    GtkPlatform();

    std::string executablePath() override;
    std::vector<std::string> arguments() override;
    Rect screenArea() override;
    int screenPixelsPerInch() override;
    std::uint32_t tickCount() override;

    std::unique_ptr<NativeWindow> createWindow(const WindowSpec& desc, WindowEvents& events) override;
    void runLoop() override;
    void postQuit() override;
    bool quitPending() override { return quitPosted_; }

    void showErrorBox(const std::string& caption, const std::string& text) override;
    void showNoticeBox(const std::string& caption, const std::string& text) override;
    void showLastResortReport(const std::string& caption, const std::string& text) override;
    void raiseOpenBox() override;
    FolderChoice chooseFolder(const std::string& title) override;

    void shellOpen(const std::string& target) override;

    MarkerResult createInstanceMarker(const std::string& title, std::function<void()> onBringForward) override;
    void askPreviousToComeForward(const std::string& title) override;

private:
    std::string DisplayName();  // the instance marker's scope: one login session

    bool hasDisplay_ = false;
    bool quitPosted_ = false;
};

// Whether the running GTK platform has a quit waiting for its loop (false without one).
bool QuitPendingOnGtk();

}  // namespace tovrin::platform::gtk
