"""Cursors the window system shows over the main window: the hand over the menu list
and the picture buttons, the arrow over the drag surfaces, and the resize arrows over
the drawn frame. Read back through the X server's cursor image (XFixes, via ctypes)."""

import ctypes
import time

import harness
from test_window_frame import INI


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.c_void_p), ("atom", ctypes.c_ulong),
                ("name", ctypes.c_char_p)]


def cursor_name(display_name):
    x11, xfixes = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    assert dpy, "cannot open " + display_name
    try:
        image = xfixes.XFixesGetCursorImage(dpy)
        name = (image.contents.name or b"").decode()
        x11.XFree(image)
        return name
    finally:
        x11.XCloseDisplay(dpy)


def test_hand_arrow_and_resize_cursors():
    with harness.Display() as display:
        disc = display.disc(ini=INI + "a=Alpha\nb=Beta\n")
        program = display.start(disc, name="cursorcheck")
        window = harness.wait_for(lambda: [w for w in program.windows() if w.width >= 600], what="the main window")[0]
        x, y = window.x, window.y
        client = lambda cx, cy: (x + 4 + cx, y + 4 + cy)
        cases = [
            ("the menu list", client(150, 300), "pointer"),
            ("the close button", client(617, 15), "pointer"),
            ("the top strip", client(300, 40), "default"),
            ("the background", client(280, 450), "default"),
            ("the bottom frame", (x + 300, y + 486), "s-resize"),
            ("the right frame", (x + 635, y + 250), "e-resize"),
            ("the top-left corner", (x + 1, y + 1), "nw-resize"),
            ("the bottom-right corner", (x + 630, y + 486), "se-resize"),
        ]
        for what, (px, py), expected in cases:
            display.move(px - 40, py)  # arrive with a motion, as a user would
            display.move(px, py)
            got = harness.wait_for(lambda: (lambda n: n if n == expected else None)(cursor_name(display.env["DISPLAY"])),
                                   timeout=3, what=f"the {expected} cursor over {what}")
            assert got == expected


if __name__ == "__main__":
    harness.main([test_hand_arrow_and_resize_cursors])
