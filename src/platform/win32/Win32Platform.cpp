// The Win32 platform: its making, process facts, the loop, boxes, marker and shell.
#include "platform/win32/Win32Platform.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "platform/NativePlatform.h"
#include "platform/SystemFiles.h"
#include "platform/win32/ErrorText.h"
#include "platform/win32/ThreadOle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Scaling.h"
#include "platform/win32/Win32Window.h"

namespace tovrin::platform::win32 {

namespace {

// Holds the named mutex while the first instance lives.
class MutexMarker : public InstanceMarker {
public:
    explicit MutexMarker(HANDLE mutex) : mutex_(mutex) {}
    ~MutexMarker() override { CloseHandle(mutex_); }
    MutexMarker(const MutexMarker&) = delete;
    MutexMarker& operator=(const MutexMarker&) = delete;

private:
    HANDLE mutex_;
};

// The program's active window, the owner of its boxes; none when another program is active.
HWND ActiveProgramWindow() {
    HWND active = GetActiveWindow();
    return active && IsWindowVisible(active) ? active : nullptr;
}

void Box(HWND owner, const std::string& caption, const std::string& text, UINT flags) {
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), flags);
}

}  // namespace

// OLE (the page view's control is an OLE object hosted in place) begins when first needed.
Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() { EndOle(); }

std::string Win32Platform::executablePath() { return system::ExecutablePath(); }

std::vector<std::string> Win32Platform::arguments() { return system::ProgramArguments(); }

// In the design's units, as the windows count their places on a scaled screen.
Rect Win32Platform::screenArea() {
    const DeviceScale scale{DeviceFactorFor(SystemPixelsPerInch())};
    const Size device = scale.toDesign(Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    return {0, 0, device.width, device.height};
}

// What is left of the screen's resolution once the windows' whole factor is taken out.
int Win32Platform::screenPixelsPerInch() { return LayoutPixelsPerInch(SystemPixelsPerInch()); }

// The colours of the user's current scheme, as the system's own controls draw with them.
std::optional<Rgba> Win32Platform::systemColor(int index) {
    if (index < 0 || !GetSysColorBrush(index)) return std::nullopt;  // none the system knows
    const COLORREF colour = GetSysColor(index);
    return Rgba{GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
}

std::uint32_t Win32Platform::tickCount() { return GetTickCount(); }

std::unique_ptr<NativeWindow> Win32Platform::createWindow(const WindowSpec& desc, WindowEvents& events) {
    return std::make_unique<Win32Window>(desc, events);
}

void Win32Platform::runLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;  // the quit has been taken
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    quitPosted_ = false;
}

void Win32Platform::postQuit() {
    quitPosted_ = true;
    PostQuitMessage(0);
}

void Win32Platform::showErrorBox(const std::string& caption, const std::string& text) {
    if (quitPosted_) return;
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    Box(ActiveProgramWindow(), caption, text, MB_OK | MB_ICONERROR);
}

void Win32Platform::showNoticeBox(const std::string& caption, const std::string& text) {
    if (quitPosted_) return;
    Box(ActiveProgramWindow(), caption, text, MB_OK);
}

void Win32Platform::showLastResortReport(const std::string& caption, const std::string& text) {
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    // The report ends the program: it waits for the user even while a quit is pending.
    MSG quit;
    const bool hadQuit = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    Box(nullptr, caption, text, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    if (hadQuit) PostQuitMessage(static_cast<int>(quit.wParam));
}

void Win32Platform::shellOpen(const std::string& target) {
    // The shell's "open", no parameters; its result is not examined. Shell extensions
    // it may use are COM objects.
    UseOle();
    ShellExecuteW(nullptr, L"open", Widen(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

MarkerResult Win32Platform::createInstanceMarker(const std::string& title, std::function<void()>) {
    // A plain name: seen by every process of the same logon session. The prefix keeps a
    // title such as "Global" or "Session" from meeting the namespace's own links; a
    // backslash would name a namespace: a title that holds a folder has them as slashes.
    std::wstring name = L"tovrin-instance." + Widen(title);
    for (wchar_t& c : name)
        if (c == L'\\') c = L'/';
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return MarkerResult::AnotherInstance();
    }
    if (mutex) return MarkerResult::Ours(std::make_unique<MutexMarker>(mutex));
    // Only an instance of ours running elevated holds the name against us.
    if (error == ERROR_ACCESS_DENIED) return MarkerResult::AnotherInstance();
    return MarkerResult::Unavailable("the named mutex " + Narrow(name) + ": " + ErrorText(error));
}

void Win32Platform::askPreviousToComeForward(const std::string& title) {
    const std::wstring text = Widen(title);
    // The first window of ours with the title is this instance's own, the newest:
    // its text is blanked so that the second search finds the earlier instance's.
    HWND own = FindWindowW(kFormClass, text.c_str());
    DWORD process = 0;
    if (own) GetWindowThreadProcessId(own, &process);
    if (own && process == GetCurrentProcessId()) SetWindowTextW(own, L"");
    HWND previous = FindWindowW(kFormClass, text.c_str());
    if (!previous) return;
    if (IsIconic(previous)) ShowWindow(previous, SW_RESTORE);
    else SetWindowPos(previous, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(previous);
}

}  // namespace tovrin::platform::win32

namespace tovrin::platform {

std::unique_ptr<Platform> MakeNativePlatform() { return std::make_unique<win32::Win32Platform>(); }

}  // namespace tovrin::platform
