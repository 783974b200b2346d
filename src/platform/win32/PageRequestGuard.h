// Keeps the page view's requests on the disc. The WebBrowser control loads what a page
// needs through the system's URL monikers (urlmon). While a guard lives, handlers of its
// own answer this process's requests for the web's schemes and for files in place of
// urlmon's: a web address fails before any connection is tried, and a file is read only
// when the page view's events let it.
#pragma once

#include <windows.h>

#include <urlmon.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

// What a refused request fails with: a web request as blocked, a file as missing.
inline constexpr HRESULT kWebRequestRefused = INET_E_BLOCKED_PLUGGABLE_PROTOCOL;
inline constexpr HRESULT kFileRequestRefused = INET_E_RESOURCE_NOT_FOUND;

// The path of the file an address names (a file: address, a drive or a network path),
// taken from it as urlmon's own file handler takes it; empty for a file address that
// names no path. Nothing for any other address.
std::optional<std::string> LocalFileOf(const std::wstring& address);

// True when the view may read the file at path: a path, never empty, that events allow.
bool MayReadFile(WebViewEvents& events, const std::string& path);

class PageRequestGuard {
public:
    // Files are put to events on this thread only; a file asked for on another thread
    // is refused.
    explicit PageRequestGuard(WebViewEvents& events);
    ~PageRequestGuard();
    PageRequestGuard(const PageRequestGuard&) = delete;
    PageRequestGuard& operator=(const PageRequestGuard&) = delete;

    // False when urlmon or a handler could not be had; a page view must not be made then.
    bool active() const { return active_; }

    struct FileGate;

private:
    std::shared_ptr<FileGate> files_;
    IInternetSession* session_ = nullptr;
    std::vector<std::pair<IClassFactory*, const wchar_t*>> registered_;
    bool active_ = false;
};

}  // namespace tovrin::platform::win32
