// The base of every control on a form: box, visibility, cursor, mouse events and
// the click rule. Drawn controls paint on the form's surface in creation order;
// native controls (list, page view) are windows of their own above all of them.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "toolkit/Types.h"

namespace tovrin {

class TForm;

class TControl : public TObject {
public:
    // Registers the control with its form; creation order is drawing order.
    TControl(TForm& owner, std::string name);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    TForm& Owner() const { return owner_; }

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    const platform::Rect& BoundsRect() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    TAlign Align = alNone;
    TCursor Cursor = crArrow;
    // The name a screen reader gives the control; a label falls back to its text.
    std::string AccessibleName;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;

    // True for controls that are windows of their own; they lie above every drawn one.
    virtual bool IsNative() const { return false; }
    // Creates the native part, once the form's window exists.
    virtual void CreateHandle(platform::NativeWindow&) {}
    // Fits the box to the content (AutoSize); needs a canvas to measure text.
    virtual void AdjustSize(platform::Canvas&) {}
    // Paints in client coordinates, clipped to the box by the form.
    virtual void Paint(platform::Canvas&) {}
    // The system's colour scheme changed: a native part that was handed colours gets
    // them again (drawn controls ask for theirs at every paint).
    virtual void SystemColorsChanged() {}
    // How a screen reader sees the control (role, name, action; the form adds the id
    // and the box), or nothing when it is kept out: a picture without a click action
    // is decoration. Visibility is the form's concern.
    virtual std::optional<platform::AccessibleItem> Accessible() const { return std::nullopt; }

    // Mouse input routed by the form, in this control's coordinates.
    virtual void MouseDown(TMouseButton button, int x, int y, int clickCount);
    virtual void MouseMove(int x, int y);
    virtual void MouseUp(TMouseButton button, int x, int y);
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void Click();

    void Invalidate();

protected:
    virtual void BoundsChanged() {}

private:
    TForm& owner_;
    std::string name_;
    platform::Rect bounds_;
    bool visible_ = true;
    bool clickArmed_ = false;  // a left press without a double click landed here
};

}  // namespace tovrin
