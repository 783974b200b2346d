// The screen's resolution on Win32 and the native children placed in device pixels.
// The program asks for per-monitor awareness in its manifest; where the system grants
// it, a window learns its monitor's resolution and is told of a change, elsewhere (older
// systems, Wine) every window has the system's resolution. The calls that tell them apart
// are looked up when used, so the program still starts where they do not exist.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/DeviceScale.h"
#include "platform/Platform.h"

namespace tovrin::platform::win32 {

// The resolution of the system's screen, in pixels per inch.
int SystemPixelsPerInch();
// The resolution a window is drawn at: its monitor's where the process is per-monitor
// aware, else the system's.
int WindowPixelsPerInch(HWND window);
// The outer box of a window with the style whose client area is `box`, at a resolution.
RECT OuterBoxFor(RECT box, DWORD style, UINT pixelsPerInch);

// The scale a window's children are placed at, shared with them so that a change of
// resolution moves and resizes them all; either side may go first.
class ChildScale {
public:
    class Child {
    public:
        virtual ~Child() = default;
        virtual void rescale() = 0;  // place and size again at the current factor
    };

    DeviceScale scale;

    void add(Child* child) { children_.push_back(child); }
    void remove(Child* child) { std::erase(children_, child); }
    void change(DeviceScale to) {
        scale = to;
        for (Child* child : std::vector<Child*>(children_)) child->rescale();
    }

private:
    std::vector<Child*> children_;
};

// A native list or page view told its box and font in the design's units, placed in
// device pixels at the window's scale.
std::unique_ptr<NativeList> ScaledList(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeList> list,
                                       const Rect& bounds);
std::unique_ptr<NativeWebView> ScaledWebView(std::shared_ptr<ChildScale> scale, std::unique_ptr<NativeWebView> view,
                                             const Rect& bounds);

}  // namespace tovrin::platform::win32
