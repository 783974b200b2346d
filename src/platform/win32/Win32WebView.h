// The page view on Win32.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

// The page view inside parent. Where the system's HTML control cannot be had, a view
// that stays empty and takes every navigation, so the rest of the program works.
std::unique_ptr<NativeWebView> CreateWebView(HWND parent, WebViewEvents& events, const Rect& bounds);

}  // namespace tovrin::platform::win32
