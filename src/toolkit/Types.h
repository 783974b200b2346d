// Small types shared by the toolkit's controls: the root object, mouse buttons,
// cursors, alignment and the event signatures handlers are bound to.
#pragma once

#include <functional>

#include "platform/Platform.h"

namespace tovrin {

// The root of everything that can be the sender of an event.
class TObject {
public:
    virtual ~TObject() = default;
};

using TMouseButton = platform::MouseButton;
inline constexpr TMouseButton mbLeft = platform::MouseButton::Left;
inline constexpr TMouseButton mbRight = platform::MouseButton::Right;
inline constexpr TMouseButton mbMiddle = platform::MouseButton::Middle;

using TCursor = platform::Cursor;
inline constexpr TCursor crArrow = platform::Cursor::Arrow;
inline constexpr TCursor crHandPoint = platform::Cursor::HandPoint;

enum class TAlign { alNone, alClient };
using enum TAlign;

// X and Y are pixels relative to the control that reports the event.
using TNotifyEvent = std::function<void(TObject& Sender)>;
using TMouseEvent = std::function<void(TObject& Sender, TMouseButton Button, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject& Sender, int X, int Y)>;

// Binds a handler method of a form to an event property: OnClick = Handler(this, &TForm1::Image4Click).
template <class Form, class... Args>
auto Handler(Form* form, void (Form::*method)(Args...)) {
    return [form, method](Args... args) { (form->*method)(std::forward<Args>(args)...); };
}

}  // namespace tovrin
