"""Takes the picture of the sample disc for docs/configuring.md from the real program:
starts it on a copy of examples/disc under a private Xvfb, waits for the welcome page,
selects the second entry so the list shows a selection, and saves the window with its
frame as docs/sample-disc.png.

    python3 tools/make_docs_screenshot.py build/tovrin [output.png]

Needs what the real-window tests need (Xvfb, xdotool, ImageMagick)."""

import os
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXECUTABLE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(SOURCE_DIR, 'build', 'tovrin')
OUTPUT = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(SOURCE_DIR, 'docs', 'sample-disc.png')

# The harness takes the program and the source folder from the command line.
sys.argv[1:] = [EXECUTABLE, SOURCE_DIR]
sys.path.insert(0, os.path.join(SOURCE_DIR, 'tests', 'gui'))
import discs  # noqa: E402
import harness  # noqa: E402
from pixels import Shot, close  # noqa: E402

PAGE_BACKGROUND = (16, 26, 48)  # body colour of the sample pages


def main():
    with harness.Display() as display:
        program = discs.start(display, display.sample_disc())
        window = discs.main_window(program)
        ox, oy = window.x + discs.FRAME, window.y + discs.FRAME
        px, py, pw, ph = discs.PAGE_VIEW
        lx, ly, lw, lh = discs.LIST

        def page_background():
            return close(Shot.take(display.name).pixel(ox + px + 4, oy + py + ph - 4), PAGE_BACKGROUND, 3)
        harness.wait_for(page_background, timeout=60, what='the welcome page')

        # The second entry, "Read me": its page has no banner, so where the welcome
        # page's banner was (top right) turns to the page colour once it is shown.
        display.click(ox + lx + 30, oy + ly + 26)

        def readme_shown():
            shot = Shot.take(display.name)
            return close(shot.pixel(ox + px + pw - 30, oy + py + 30), PAGE_BACKGROUND, 3) and shot
        harness.wait_for(readme_shown, timeout=30, what='the Read me page')
        display.move(ox + 200, oy + 460)  # the pointer away from the list
        shot = display.screenshot()
        subprocess.run(['convert', shot.path, '-crop',
                        f'{window.width}x{window.height}+{window.x}+{window.y}', '+repage', OUTPUT], check=True)
        print(OUTPUT)


if __name__ == '__main__':
    main()
