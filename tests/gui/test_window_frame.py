"""The main window's drawn sizing frame: its raised look, its place at first show, and
resizing by dragging it, held within 629 x 454 .. 637 x 488 (outer size), with and
without a window manager."""

import os

import harness
from pixels import Shot

INI = """[cd title]
text=Frame
color=clBlack
name=Arial
size=12
top=30
left=100
[menu font]
back=clWhite
color=clBlack
name=Arial
size=10
[menu]
"""
# The system colour table's 3-D light, button highlight, button shadow and dark shadow.
LIGHT, WHITE, SHADOW, DARK = (241, 239, 226), (255, 255, 255), (172, 168, 153), (113, 111, 100)


def main_window(program):
    return harness.wait_for(lambda: [w for w in program.windows() if w.width >= 600], what="the main window")[0]


def settled_geometry(display, window, drag, expected):
    # The next press must meet the frame that the program has laid out for its size.
    window.refresh()
    harness.wait_for(lambda: Shot.take(display.name).pixel(window.x + window.width - 1,
                                                           window.y + window.height - 1) == DARK,
                     what="the frame drawn at the window's size")
    geometry = lambda: (window.refresh().x, window.y, window.width, window.height)
    display.drag(*drag, until=lambda: geometry() == expected)
    try:
        harness.wait_for(lambda: geometry() == expected, timeout=3, what=f"geometry {expected}")
    except harness.WaitTimeout:
        pass
    return geometry()


def check_frame(wm):
    with harness.Display(wm=wm) as display:
        disc = display.disc(ini=INI)
        program = display.start(disc, name="framecheck")
        window = main_window(program)
        assert (window.x, window.y, window.width, window.height) == (193, 140, 637, 488), window

        x, y = window.x, window.y
        path = os.path.join(harness.ARTIFACTS, f"frame-wm{int(wm)}.png")
        shot = harness.wait_for(lambda: (lambda s: s if s.pixel(x, y) != (0, 0, 0) else None)(display.screenshot(path)),
                                what="the window drawn")
        assert shot.pixel(x, y) == LIGHT and shot.pixel(x + 300, y) == LIGHT, shot.pixel(x, y)
        assert shot.pixel(x + 1, y + 1) == WHITE and shot.pixel(x + 1, y + 300) == WHITE
        assert shot.pixel(x + 636, y + 487) == DARK and shot.pixel(x + 636, y + 100) == DARK
        assert shot.pixel(x + 635, y + 486) == SHADOW and shot.pixel(x + 100, y + 486) == SHADOW

        # Each case drags from a point of the frame (edges away from the corners) and
        # expects the outer geometry after it: the dragged edge follows the pointer
        # within 629 x 454 .. 637 x 488, the opposite edge stays where it was.
        cases = [
            ("bottom edge up, past the minimum", (x + 300, y + 486, x + 300, y + 300), (x, y, 637, 454)),
            ("bottom edge down, past the maximum", (x + 300, y + 452, x + 300, y + 650), (x, y, 637, 488)),
            ("right edge in, past the minimum", (x + 635, y + 200, x + 560, y + 200), (x, y, 629, 488)),
            ("right edge out, past the maximum", (x + 627, y + 200, x + 760, y + 200), (x, y, 637, 488)),
            ("left edge in a little", (x + 1, y + 200, x + 4, y + 200), (x + 3, y, 634, 488)),
            ("left edge in, past the minimum", (x + 4, y + 200, x + 90, y + 200), (x + 8, y, 629, 488)),
            ("left edge out, past the maximum", (x + 9, y + 200, x - 120, y + 200), (x, y, 637, 488)),
            ("top edge down a little", (x + 300, y + 2, x + 300, y + 12), (x, y + 10, 637, 478)),
            ("top edge down, past the minimum", (x + 300, y + 11, x + 300, y + 200), (x, y + 34, 637, 454)),
            ("top edge up, past the maximum", (x + 300, y + 35, x + 300, y - 100), (x, y, 637, 488)),
            ("top-left corner in, past the minimum", (x + 1, y + 1, x + 60, y + 90), (x + 8, y + 34, 629, 454)),
            ("bottom-left corner out and up", (x + 9, y + 486, x - 50, y + 300), (x, y + 34, 637, 454)),
            ("top-right corner out and up, past the maximum", (x + 635, y + 35, x + 700, y - 60), (x, y, 637, 488)),
        ]
        for what, drag, expected in cases:
            got = settled_geometry(display, window, drag, expected)
            assert got == expected, f"{what}: {got} instead of {expected}"
        display.screenshot(os.path.join(harness.ARTIFACTS, f"frame-wm{int(wm)}-after-drags.png"))
        assert program.running()


def test_frame_without_window_manager():
    check_frame(wm=False)


def test_frame_with_window_manager():
    check_frame(wm=True)


if __name__ == "__main__":
    harness.main([test_frame_without_window_manager, test_frame_with_window_manager])
