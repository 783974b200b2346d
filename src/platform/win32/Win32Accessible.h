// The client area as a screen reader sees it on Win32: an IAccessible answered to
// WM_GETOBJECT whose children are the window's own child windows (the list, the page
// view), as the system describes them, and then the drawn controls the toolkit
// reports, in its reading order. Default actions run from the message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace tovrin::platform::win32 {

class ClientAccessible;

// The toolkit's client pixels as the window's device pixels, where a scale lies between
// them; none: the same.
using ClientPixels = std::function<Rect(const Rect&)>;

class AccessibleClientArea {
public:
    AccessibleClientArea(HWND window, WindowEvents& events, ClientPixels toDevice = {});
    // Readers that still hold the object get an error from then on.
    ~AccessibleClientArea();
    AccessibleClientArea(const AccessibleClientArea&) = delete;
    AccessibleClientArea& operator=(const AccessibleClientArea&) = delete;

    // A message of the window that is ours to answer (WM_GETOBJECT for the client
    // area, the posted actions and changes): its result; none for any other.
    std::optional<LRESULT> handle(UINT message, WPARAM w, LPARAM l);

    // The drawn controls changed: readers are told once the burst is over.
    void itemsChanged();

private:
    void tellChanges();

    HWND hwnd_;
    WindowEvents& events_;
    ClientPixels toDevice_;
    ClientAccessible* object_ = nullptr;  // made on the first request
    std::vector<AccessibleItem> told_;    // what readers were last told of
    bool changePosted_ = false;
};

}  // namespace tovrin::platform::win32
