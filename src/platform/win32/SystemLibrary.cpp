// The DLL search narrowed to the system folder, and system DLLs loaded from it.
#include "platform/win32/SystemLibrary.h"

#include <string>

namespace tovrin::platform::win32 {

namespace {

// Set once SetDefaultDllDirectories has taken the system folder as the only place.
bool narrowed = false;

// Before any other constructor of the program: nothing may load a DLL by name before
// the search is narrowed.
[[gnu::constructor(101)]] void NarrowAtStart() { SearchSystemFolderOnly(); }

}  // namespace

void SearchSystemFolderOnly() {
    // Windows 8's call, on Windows 7 only with its 2011 loader update: looked up, so that
    // a Windows 7 without it still starts.
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    const auto set =
        SystemFunction<SetDefaultDirectories>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (set && set(LOAD_LIBRARY_SEARCH_SYSTEM32)) narrowed = true;
    // Without it, at least the current folder leaves the search.
    else SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (narrowed) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The search flags are as old as SetDefaultDllDirectories: without them, the full
    // path, and the DLL's own imports looked for in its folder first.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace tovrin::platform::win32
