"""A metafile written by LibreOffice as the background picture of a purpose-made disc,
drawn in a real window and compared at a few points with LibreOffice's own rendering
of the same file: filled areas in their colours, lines within two pixels, and the
window's colour wherever the metafile draws nothing."""

import os
import shutil
import subprocess

import harness

INI = """[img]
back=skin\\drawing.{kind}
[cd title]
text=
color=clBlack
name=Arial
size=10
top=0
left=300
[menu font]
back=clWhite
color=clBlack
name=Arial
size=10
[menu]
"""
FIXTURES = os.path.join(harness.SOURCE_DIR or ".", "tests", "data", "metafile")
LIST_BOX = (90, 90)  # the menu list covers the picture from here to the right and down


def load_png(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    return harness.Screenshot(path, ppm)


def area(image, color, tolerance):
    xs, ys = [], []
    for y in range(image.height):
        for x in range(image.width):
            if all(abs(a - b) <= tolerance for a, b in zip(image.pixel(x, y), color)):
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def dark_middle(pixel, positions):
    dark = [i for i, p in positions if max(pixel(p)) < 100]
    return sum(dark) / len(dark) if dark else None


def check(kind):
    reference = load_png(os.path.join(FIXTURES, f"libreoffice-{kind}.png"))
    with harness.Display() as display:
        disc = display.disc(ini=INI.format(kind=kind))
        os.makedirs(os.path.join(disc.path, "skin"))
        shutil.copy(os.path.join(FIXTURES, f"drawing.{kind}"), os.path.join(disc.path, "skin"))
        program = display.start(disc, name="metafile")
        window = harness.wait_for(lambda: [w for w in program.windows() if w.width >= 600], what="the main window")[0]
        left, top = window.x + 4, window.y + 4  # the client area, inside the drawn frame
        path = os.path.join(harness.ARTIFACTS, f"metafile-{kind}.png")

        def drawn():
            shot = display.screenshot(path)
            return shot if shot.pixel(left + 30, top + 20) == (255, 0, 0) else None

        shot = harness.wait_for(drawn, what="the metafile drawn")
        print("screenshot:", shot.path)
        at = lambda x, y: shot.pixel(left + x, top + y)
        window_color = at(220, 60)  # right of the picture: the window's own colour

        for color in [(255, 0, 0), (0, 0, 255), (0, 160, 0)]:
            l, t, r, b = area(reference, color, 40)
            middle = ((l + r) // 2, min((t + b) // 2, LIST_BOX[1] - 1))
            assert at(*middle) == color, (kind, color, at(*middle))
            if color == (0, 160, 0):
                continue  # a triangle: its box's edges are not on its middle row and column
            # The rectangle's and the ellipse's edges within two pixels: inside two
            # pixels in from the reference's edge, the window's colour three beyond.
            assert at(l + 2, middle[1]) == color and at(l - 3, middle[1]) == window_color, (kind, color, "left")
            if r < LIST_BOX[0] or t > 0:
                assert at(middle[0], t + 2) == color and at(middle[0], t - 3) == window_color, (kind, color, "top")

        # The horizontal line of the cross, and the vertical one above the menu list.
        l, t, r, b = area(reference, (0, 0, 255), 40)
        column, row = r - 8, LIST_BOX[1] - 5
        rows = range(b + 2, LIST_BOX[1])
        want = dark_middle(lambda p: reference.pixel(*p), [(y, (column, y)) for y in rows])
        got = dark_middle(lambda p: at(*p), [(y, (column, y)) for y in rows])
        assert got is not None and abs(got - want) <= 2, (kind, "horizontal line", got, want)
        columns = range(l + 10, reference.width)
        want = dark_middle(lambda p: reference.pixel(*p), [(x, (x, row)) for x in columns])
        got = dark_middle(lambda p: at(*p), [(x, (x, row)) for x in columns])
        assert got is not None and abs(got - want) <= 2, (kind, "vertical line", got, want)

        # Nothing drawn where the reference shows paper all around.
        checked = 0
        for y in range(2, LIST_BOX[1] - 2, 3):
            for x in range(2, reference.width - 2, 3):
                paper = all(reference.pixel(x + dx, y + dy) == (255, 255, 255)
                            for dx in range(-2, 3) for dy in range(-2, 3))
                if paper:
                    checked += 1
                    assert at(x, y) == window_color, (kind, x, y, at(x, y))
        assert checked > 100, checked


def test_enhanced_metafile_in_a_real_window():
    check("emf")


def test_windows_metafile_in_a_real_window():
    check("wmf")


if __name__ == "__main__":
    harness.main([test_enhanced_metafile_in_a_real_window, test_windows_metafile_in_a_real_window])
