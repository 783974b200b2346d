// Drives a headless window's mouse input as a user would: positions are client pixels,
// and the screen position follows from where the window stands.
#pragma once

#include "platform/headless/HeadlessPlatform.h"

namespace tovrin::test {

class Mouse {
public:
    explicit Mouse(platform::headless::HeadlessWindow& window) : window_(window) {}

    void down(platform::Point p, platform::MouseButton b = platform::MouseButton::Left, int clicks = 1) {
        window_.events.mouseDown(b, p, screen(p), clicks);
    }
    void move(platform::Point p) { window_.events.mouseMove(p, screen(p)); }
    void up(platform::Point p, platform::MouseButton b = platform::MouseButton::Left) {
        window_.events.mouseUp(b, p, screen(p));
    }
    void click(platform::Point p) {
        down(p);
        up(p);
    }

    // The same with the pointer given in screen pixels.
    void moveOnScreen(platform::Point s) { window_.events.mouseMove(client(s), s); }
    void upOnScreen(platform::Point s, platform::MouseButton b = platform::MouseButton::Left) {
        window_.events.mouseUp(b, client(s), s);
    }

    // Where a client point lies on the screen, the window's frame included.
    platform::Point screen(platform::Point client) const {
        int frame = window_.desc.frameWidth;
        return {window_.outer.left + frame + client.x, window_.outer.top + frame + client.y};
    }
    platform::Point client(platform::Point screen) const {
        int frame = window_.desc.frameWidth;
        return {screen.x - window_.outer.left - frame, screen.y - window_.outer.top - frame};
    }

private:
    platform::headless::HeadlessWindow& window_;
};

}  // namespace tovrin::test
