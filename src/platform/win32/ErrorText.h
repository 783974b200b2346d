// The system's own words for a Windows error code, as the program's messages quote them.
#pragma once

#include <windows.h>

#include <string>

#include "platform/ErrorWords.h"
#include "platform/win32/WideText.h"

namespace tovrin::platform::win32 {

// FormatMessageW's text for an error code, without trailing blanks, line breaks or full stops.
inline std::string ErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length ? Narrow({buffer, length}) : "System error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    return system::WithoutClosingStop(std::move(text));
}

}  // namespace tovrin::platform::win32
