// The base of every control: box, visibility, mouse events and the click rule.
#include "toolkit/TControl.h"

#include "toolkit/TForm.h"

namespace tovrin {

TControl::TControl(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {
    owner_.InsertControl(*this);
}

TControl::~TControl() { owner_.RemoveControl(*this); }

void TControl::SetBounds(int left, int top, int width, int height) {
    platform::Rect old = bounds_;
    bounds_ = {left, top, width, height};
    if (old == bounds_) return;
    owner_.InvalidateRect(old);
    Invalidate();
    BoundsChanged();
    if (!IsNative()) owner_.AccessibilityChanged();
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    owner_.InvalidateRect(bounds_);
    if (!IsNative()) owner_.AccessibilityChanged();
}

void TControl::Invalidate() { owner_.InvalidateRect(bounds_); }

void TControl::MouseDown(TMouseButton button, int x, int y, int clickCount) {
    // The second press of a double click does not arm another click.
    if (button == mbLeft) clickArmed_ = clickCount == 1;
    if (OnMouseDown) OnMouseDown(*this, button, x, y);
}

void TControl::MouseMove(int x, int y) {
    if (OnMouseMove) OnMouseMove(*this, x, y);
}

void TControl::MouseUp(TMouseButton button, int x, int y) {
    // A click needs the press and the release on this control.
    if (button == mbLeft && clickArmed_) {
        clickArmed_ = false;
        if (x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
    }
    if (OnMouseUp) OnMouseUp(*this, button, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(*this);
}

}  // namespace tovrin
