// The Windows start-up floor: a bare Win32 popup window with the sizing frame, the
// program's window style, whose client area has the given size; it paints one colour
// once and reports its first frame the way the program does (TOVRIN_BENCH_TRACE).
// Built with the program's compiler, flags and static runtime.
// Usage: tovrin_floor.exe WIDTH HEIGHT [once]
// With "once" it ends after that paint: the floor of a second copy that shows its
// window, hands over and ends.
#include <windows.h>

#include <cstdlib>

#include "platform/win32/BenchTrace.h"

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
            EndPaint(hwnd, &ps);
            tovrin::platform::win32::TraceFirstFrame(hwnd);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(hwnd, message, w, l);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3 || argc > 4) return 2;
    const int width = _wtoi(argv[1]), height = _wtoi(argv[2]);
    const bool once = argc == 4 && lstrcmpW(argv[3], L"once") == 0;
    LocalFree(argv);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"TovrinFloor";
    RegisterClassExW(&wc);
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Floor", kStyle, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    if (once) DestroyWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
