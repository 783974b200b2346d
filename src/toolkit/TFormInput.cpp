// The form's mouse routing: hit testing, capture to the pressed control until every
// button is up, hover and cursors, and the release reported when capture is lost.
#include "toolkit/TControl.h"
#include "toolkit/TForm.h"

namespace tovrin {

namespace {

unsigned Bit(TMouseButton button) { return 1u << static_cast<unsigned>(button); }

platform::Point ToControl(const TControl* target, platform::Point client) {
    if (!target) return client;
    return {client.x - target->Left(), client.y - target->Top()};
}

// Left and Top as the event saw them, for the handlers that run meanwhile.
class EventScope {
public:
    EventScope(std::optional<platform::Point>& slot, platform::Point origin) : slot_(slot) { slot_ = origin; }
    ~EventScope() { slot_.reset(); }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    std::optional<platform::Point>& slot_;
};

}  // namespace

void TForm::DeliverDown(TControl* target, TMouseButton button, platform::Point client, int clickCount) {
    platform::Point p = ToControl(target, client);
    if (target) target->MouseDown(button, p.x, p.y, clickCount);
    else if (OnMouseDown) OnMouseDown(*this, button, p.x, p.y);
}

void TForm::DeliverMove(TControl* target, platform::Point client) {
    platform::Point p = ToControl(target, client);
    if (target) target->MouseMove(p.x, p.y);
    else if (OnMouseMove) OnMouseMove(*this, p.x, p.y);
}

void TForm::DeliverUp(TControl* target, TMouseButton button, platform::Point client) {
    platform::Point p = ToControl(target, client);
    if (target) target->MouseUp(button, p.x, p.y);
    else if (OnMouseUp) OnMouseUp(*this, button, p.x, p.y);
}

void TForm::mouseDown(platform::MouseButton button, platform::Point client, platform::Point screen, int clickCount) {
    Dispatch([&] {
        EventScope scope(eventWindowOrigin_, {screen.x - client.x - frameWidth_, screen.y - client.y - frameWidth_});
        if (buttonsHeld_ == 0) {
            captureTarget_ = ControlAt(client);
            Handle().captureMouse();
        }
        buttonsHeld_ |= Bit(button);
        DeliverDown(captureTarget_, button, client, clickCount);
    });
}

void TForm::mouseMove(platform::Point client, platform::Point screen) {
    Dispatch([&] {
        EventScope scope(eventWindowOrigin_, {screen.x - client.x - frameWidth_, screen.y - client.y - frameWidth_});
        TControl* under =
            platform::Rect{0, 0, clientSize_.width, clientSize_.height}.contains(client) ? ControlAt(client) : nullptr;
        SetHover(under);
        UpdateCursor(client);
        DeliverMove(buttonsHeld_ ? captureTarget_ : under, client);
    });
}

void TForm::mouseUp(platform::MouseButton button, platform::Point client, platform::Point screen) {
    Dispatch([&] {
        EventScope scope(eventWindowOrigin_, {screen.x - client.x - frameWidth_, screen.y - client.y - frameWidth_});
        if (!(buttonsHeld_ & Bit(button))) {
            // A release whose press we never saw goes to whatever lies under it.
            DeliverUp(ControlAt(client), button, client);
            return;
        }
        TControl* target = captureTarget_;
        buttonsHeld_ &= ~Bit(button);
        if (buttonsHeld_ == 0) Handle().releaseMouse();
        DeliverUp(target, button, client);
    });
}

// Entering is no movement: the control under the pointer lights up and sets the
// cursor, but no move is reported, so no drag moves the window.
void TForm::mouseEnter(platform::Point client, platform::Point) {
    Dispatch([&] {
        bool inside = platform::Rect{0, 0, clientSize_.width, clientSize_.height}.contains(client);
        SetHover(inside ? ControlAt(client) : nullptr);
        UpdateCursor(client);
    });
}

void TForm::mouseLeave() {
    Dispatch([&] { SetHover(nullptr); });
}

void TForm::captureLost() {
    Dispatch([&] { CancelMode(); });
}

void TForm::CancelMode() {
    if (buttonsHeld_ == 0) return;
    bool leftHeld = buttonsHeld_ & Bit(mbLeft);
    TControl* target = captureTarget_;
    buttonsHeld_ = 0;
    captureTarget_ = nullptr;
    if (window_) window_->releaseMouse();
    if (!leftHeld) return;
    if (target) target->MouseUp(mbLeft, -1, -1);
    else if (OnMouseUp) OnMouseUp(*this, mbLeft, -1, -1);
}

void TForm::SetHover(TControl* control) {
    if (hover_ == control) return;
    TControl* old = hover_;
    hover_ = control;
    if (old) old->MouseLeave();
    if (control) control->MouseEnter();
}

void TForm::UpdateCursor(platform::Point client) {
    // While a button is held the cursor stays that of the control that has the capture.
    TControl* over = buttonsHeld_ ? captureTarget_ : ControlAt(client);
    Handle().setCursor(over ? over->Cursor : crArrow);
}

}  // namespace tovrin
