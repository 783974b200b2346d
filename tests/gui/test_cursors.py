"""Cursors the window system shows over the main window: the hand over the menu list
and the picture buttons, the arrow over the drag surfaces, and the resize arrows over
each edge and corner of the drawn frame, with and without a window manager. Read back
through the X server's cursor image (XFixes, via ctypes)."""

import ctypes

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


def shows(display, expected, what):
    name = lambda: cursor_name(display.env["DISPLAY"])
    harness.wait_for(lambda: name() == expected, timeout=3, what=f"the {expected} cursor over {what}")


def check_cursors(wm):
    with harness.Display(wm=wm) as display:
        disc = display.disc(ini=INI + "a=Alpha\nb=Beta\n")
        program = display.start(disc, name="cursorcheck")
        window = harness.wait_for(lambda: [w for w in program.windows() if w.width >= 600], what="the main window")[0]
        x, y = window.x, window.y
        client = lambda cx, cy: (x + 4 + cx, y + 4 + cy)
        for what, (px, py), expected in [
            ("the menu list", client(150, 300), "pointer"),
            ("the close button", client(617, 15), "pointer"),
            ("the top strip", client(300, 40), "default"),
            ("the background", client(280, 450), "default"),
        ]:
            display.move(px - 40, py)  # arrive with a motion, as a user would
            display.move(px, py)
            shows(display, expected, what)

        # Each edge and corner of the 637 x 488 frame (the corners reach 16 pixels along
        # the edges), reached in one motion from the middle of the window: the arrow
        # must not wait for a second motion on the frame.
        for what, (px, py), expected in [
            ("the top frame", (x + 300, y + 1), "n-resize"),
            ("the bottom frame", (x + 300, y + 486), "s-resize"),
            ("the left frame", (x + 1, y + 250), "w-resize"),
            ("the right frame", (x + 635, y + 250), "e-resize"),
            ("the top-left corner, along the top", (x + 12, y + 1), "nw-resize"),
            ("the top-right corner, along the right", (x + 635, y + 12), "ne-resize"),
            ("the bottom-left corner", (x + 2, y + 480), "sw-resize"),
            ("the bottom-right corner, along the bottom", (x + 625, y + 486), "se-resize"),
        ]:
            display.move(x + 318, y + 244)
            display.move(px, py)
            shows(display, expected, what)

        if not wm:
            # Without a window manager the window resizes itself: its arrow stays
            # while the pointer is away from the frame during the drag.
            display.move(x + 1, y + 250)
            display.xdotool("mousedown", "1")
            try:
                display.move(x + 200, y + 300)
                harness.wait_for(lambda: window.refresh().x == x + 8, what="the left edge dragged in")
                shows(display, "w-resize", "the window while its left edge is dragged")
            finally:
                display.xdotool("mouseup", "1")
            # Released, the pointer is the client area's again.
            background = (x + 8 + 4 + 280, y + 4 + 450)
            display.move(background[0] - 40, background[1])
            display.move(*background)
            shows(display, "default", "the background after the drag")


def test_cursors_without_window_manager():
    check_cursors(wm=False)


def test_cursors_with_window_manager():
    check_cursors(wm=True)


if __name__ == "__main__":
    harness.main([test_cursors_without_window_manager, test_cursors_with_window_manager])
