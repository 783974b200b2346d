// DLLs that are not among Windows' known DLLs, loaded from the system folder alone.
// A known DLL (kernel32, user32, gdi32, ole32, shell32 ...) always comes from the
// system's own copy; any other DLL asked for by its name alone would be looked for in
// the program's folder first, on the disc, where whoever made the disc can put a DLL
// of the same name. So the program imports only known DLLs, narrows the search of
// every load by name to the system folder before anything else runs, and loads every
// other DLL here, when it is first needed.
#pragma once

#include <windows.h>

namespace tovrin::platform::win32 {

// Every later load by name, the system's own included (a DLL's imports, a COM server's),
// looks in the system folder only. Runs by itself before main; calling it again is harmless.
void SearchSystemFolderOnly();

// The system's copy of a DLL (L"oleacc.dll"), or null when there is none. Each call
// adds a reference that is never given back: keep the module, ask once.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a module, null when the module is null or lacks it.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace tovrin::platform::win32
