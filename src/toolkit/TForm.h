// The toolkit's form: a top-level window holding drawn controls and native children.
// Contract with the application object (src/app): it constructs the form, may call
// SetTaskbarTitle() and set the hooks below, calls NotifyLoaded() (the window is
// created and components finish loading: the single-instance guard checks here),
// then DoCreate() (the creation handler; a failure escapes to the caller), then
// Show() from Run(). Failures escaping an event handler the form dispatches go to
// OnException; closing the form calls OnClose.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Conversions.h"
#include "platform/Platform.h"
#include "toolkit/TFont.h"
#include "toolkit/Types.h"

namespace tovrin {

class TControl;

// Something owned by a form that wants to hear when loading is complete.
class TComponent {
public:
    virtual ~TComponent() = default;
    virtual void Loaded() {}
};

// Window style bits the form's creation parameters are made of.
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_BORDER = 0x00800000u;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;

struct TCreateParams {
    std::uint32_t Style = 0;
};

// Windows of ours never have a title bar; bsNone is a pop-up without any frame.
enum class TBorderStyle { bsNone, bsSizeable };
using enum TBorderStyle;

// Limits of the outer size, frame included; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
};

class TForm : public TObject, private platform::WindowEvents {
public:
    explicit TForm(platform::Platform& platform);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void NotifyLoaded();
    void DoCreate();
    void Show();
    // True once Show() has put the window on screen.
    bool Shown() const { return shown_; }
    void Close();

    platform::Platform& Platform() { return platform_; }
    // The window, created from CreateParams and the design on first use.
    platform::NativeWindow& Handle();
    bool HandleAllocated() const { return window_ != nullptr; }

    // Design.
    TBorderStyle BorderStyle = bsSizeable;
    std::string Caption;  // never shown: our windows have no title bar
    int ClientWidth = 0;  // as designed; the size limits may give less
    int ClientHeight = 0;
    TSizeConstraints Constraints;
    TColor Color = clBtnFace;
    TFont Font;
    std::function<void()> OnCreate;
    TMouseEvent OnMouseDown;  // the form's own surface
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Outer place and size on the screen. While a mouse event is dispatched, Left and
    // Top are where the window stood when the event happened: a move asked for may
    // not have reached the screen yet (X11), and the event's positions are measured
    // from where the window really is.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Moves the window; its size stays (the user changes it with the frame).
    void SetBounds(int left, int top, int width, int height);
    platform::Size ClientSize() const { return clientSize_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    // The colour a code stands for on this form's screen, system colours in the system's scheme.
    platform::Rgba ColorRgba(TColor color) const { return ColorToRgba(color, platform_); }

    // The window system's title of the window (the taskbar shows it), as opposed to
    // Caption. Defaults to Caption.
    void SetTaskbarTitle(const std::string& title);
    const std::string& TaskbarTitle() const { return taskbarTitle_.empty() ? Caption : taskbarTitle_; }

    // Services of the application object, set by it; each has a stand-alone default.
    std::function<void()> OnClose;                           // default: post the quit
    std::function<void(const std::exception&)> OnException;  // default: error box
    std::function<void(const std::string&)> OnShowMessage;   // default: notice box
    std::function<void()> OnMinimize;                        // default: iconify
    void ShowMessage(const std::string& text);
    void MinimizeApplication();

    // Runs a handler: a failure escaping it gives up the mouse capture and goes to
    // OnException.
    void Dispatch(const std::function<void()>& handler);
    // The same for a failure caught elsewhere (painting).
    void ReportFailure(const std::exception& failure);

    // For the controls.
    void InsertControl(TControl& control);
    void RemoveControl(TControl& control);
    void InvalidateRect(const platform::Rect& r);
    const std::vector<TControl*>& Controls() const { return controls_; }
    // The topmost visible control at a client point: native children first, then the
    // drawn controls from the last created; nullptr is the form's own surface.
    TControl* ControlAt(platform::Point client) const;
    // A drawn control's box, visibility, caption or name changed: a screen reader
    // has to look again.
    void AccessibilityChanged();

protected:
    virtual void CreateParams(TCreateParams& Params);
    void AddComponent(TComponent* component) { components_.push_back(component); }

private:
    // What the window reports.
    void paint(platform::Canvas& canvas, const platform::Rect& dirty) override;
    void mouseDown(platform::MouseButton button, platform::Point client, platform::Point screen,
                   int clickCount) override;
    void mouseMove(platform::Point client, platform::Point screen) override;
    void mouseUp(platform::MouseButton button, platform::Point client, platform::Point screen) override;
    void mouseEnter(platform::Point client, platform::Point screen) override;
    void mouseLeave() override;
    void captureLost() override;
    void clientResized(platform::Size client) override;
    void closeRequested() override;
    void systemColorsChanged() override;
    std::vector<platform::AccessibleItem> accessibleItems() override;
    void accessibleAction(int id) override;

    void AlignControls();
    void SetHover(TControl* control);
    void UpdateCursor(platform::Point client);
    // Gives up the mouse capture; a held left button is reported released to the
    // control that had it, at (-1, -1).
    void CancelMode();
    // Routes one mouse event to a control, or to the form's surface for nullptr.
    void DeliverDown(TControl* target, TMouseButton button, platform::Point client, int clickCount);
    void DeliverMove(TControl* target, platform::Point client);
    void DeliverUp(TControl* target, TMouseButton button, platform::Point client);

    platform::Platform& platform_;
    std::unique_ptr<platform::NativeWindow> window_;
    std::vector<TComponent*> components_;
    std::vector<TControl*> controls_;
    // Drawn controls whose painting failed: left out from then on, so that the error
    // box does not come back at every repaint.
    std::vector<const TControl*> unpaintable_;
    std::string taskbarTitle_;
    platform::Size clientSize_;
    int frameWidth_ = 0;
    bool shown_ = false;
    int pixelsPerInch_;

    // Mouse routing.
    unsigned buttonsHeld_ = 0;
    TControl* captureTarget_ = nullptr;  // valid while buttonsHeld_ != 0; nullptr = surface
    TControl* hover_ = nullptr;          // the control the pointer is over
    std::optional<platform::Point> eventWindowOrigin_;
};

}  // namespace tovrin
