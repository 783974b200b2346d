// Keeps the page view's requests off the network. The WebBrowser control loads what a
// page needs through the system's URL monikers (urlmon). While a guard lives, a handler
// of its own answers this process's requests for the web's schemes in place of
// urlmon's: a web address fails before any connection is tried.
#pragma once

#include <windows.h>

#include <urlmon.h>

#include <utility>
#include <vector>

namespace tovrin::platform::win32 {

// What a refused request fails with.
inline constexpr HRESULT kWebRequestRefused = INET_E_BLOCKED_PLUGGABLE_PROTOCOL;

class PageRequestGuard {
public:
    PageRequestGuard();
    ~PageRequestGuard();
    PageRequestGuard(const PageRequestGuard&) = delete;
    PageRequestGuard& operator=(const PageRequestGuard&) = delete;

    // False when urlmon or a handler could not be had; a page view must not be made then.
    bool active() const { return active_; }

private:
    IInternetSession* session_ = nullptr;
    std::vector<std::pair<IClassFactory*, const wchar_t*>> registered_;
    bool active_ = false;
};

}  // namespace tovrin::platform::win32
