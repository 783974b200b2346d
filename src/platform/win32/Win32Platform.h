// The Win32 platform: process facts, the message loop and its quit, message boxes,
// the named-mutex instance marker and the shell's open operation.
#pragma once

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

// Implements Platform on Win32, and MakeNativePlatform hands one out behind that interface. Its
// destructor ends OLE, which shellOpen begins when first needed.
class Win32Platform : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    std::string executablePath() override;
    std::vector<std::string> arguments() override;
    Rect screenArea() override;
    int screenPixelsPerInch() override;
    std::optional<Rgba> systemColor(int index) override;
    std::uint32_t tickCount() override;

    std::unique_ptr<NativeWindow> createWindow(const WindowSpec& desc, WindowEvents& events) override;
    void runLoop() override;
    void postQuit() override;
    bool quitPending() override { return quitPosted_; }

    void showErrorBox(const std::string& caption, const std::string& text) override;
    void showNoticeBox(const std::string& caption, const std::string& text) override;
    void showLastResortReport(const std::string& caption, const std::string& text) override;

    void shellOpen(const std::string& target) override;

    MarkerResult createInstanceMarker(const std::string& title, std::function<void()> onBringForward) override;
    // Blanks the title of this process's own window first, so that the search by class and title
    // then finds the earlier instance's window.
    void askPreviousToComeForward(const std::string& title) override;

private:
    // Set by postQuit and cleared only when runLoop returns. While it is set, showErrorBox and
    // showNoticeBox show nothing, but showLastResortReport still shows its box.
    bool quitPosted_ = false;
};

}  // namespace tovrin::platform::win32
