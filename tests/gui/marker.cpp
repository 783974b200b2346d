// A small console program for the real-window tests of the Windows program: each run
// appends one line to "<its own path>.ran", so a test sees that the run button
// started it and how often.
#include <windows.h>

#include <string>

int main() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return 1;
    path.resize(length);
    path += L".ran";
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const bool ok = WriteFile(file, "ran\r\n", 5, &written, nullptr) && written == 5;
    CloseHandle(file);
    return ok ? 0 : 1;
}
