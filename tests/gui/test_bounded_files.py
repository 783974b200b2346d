"""Disc files that once cost without bound, in a real window under a limit of address
space: a metafile of pattern brushes that decode to gigabytes of pixels, and a
sparse menu file of 4 GB. Each gives its error box at once, and the program goes on:
its window comes up, the close button ends it with exit code 0.

The limit is 6 GiB, not 1 GiB: WebKit's JavaScript engine reserves about 5.75 GiB of
address space when the page view starts (JSC::initialize, within
webkit_web_context_new_ephemeral), and the program, like any WebKitGTK program, ends
there below that. Once started it holds 2.7 GiB, so the limit leaves about 3 GiB for
the pictures: the metafiles of 40 and 200 brushes would need 2.7 and 13 GB."""

import os
import sys

import discs
import harness

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from imagefiles import pattern_brush_bomb  # noqa: E402

ADDRESS_SPACE = 6 << 30
METAFILE_NOT_VALID = 'Metafile is not valid.'


def start_limited(display, disc):
    return discs.start_with(display, disc, prefix=['prlimit', f'--as={ADDRESS_SPACE}', '--'])


def close_box(display, program, text, name):
    """Waits for the program's box, checks its text, keeps a screenshot and closes it."""
    box = harness.wait_for(lambda: [w for w in program.windows() if (w.width, w.height) != discs.OUTER],
                           timeout=60, what=f'the box saying {text!r}')[0]
    copied = display.copy_box_text(box)
    assert f'\n{text}\n' in copied, copied
    print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, name)).path)
    display.activate(box)
    display.key('Return')
    harness.wait_for(lambda: not box.exists(), timeout=30, what='the box to close')


def click(display, window, box_name):
    left, top, width, height = discs.BOXES[box_name]
    window.refresh()
    display.click(window.x + discs.FRAME + left + width // 2, window.y + discs.FRAME + top + height // 2)


def close_and_end(display, program, name):
    window = discs.main_window(program)
    print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, name)).path)
    click(display, window, 'close')
    assert program.wait_exit(timeout=30) == 0, program.output()[-1500:]


def metafile_of_brushes(count):
    def test():
        with harness.Display(wm=True) as display:
            disc = display.sample_disc()
            disc.write('skin/brushes.emf', pattern_brush_bomb(count))
            with open(os.path.join(disc.path, 'Vq_Auto.ini')) as f:
                menu = f.read().replace('logo=skin\\logo.bmp', 'logo=skin\\brushes.emf', 1)
            disc.write('Vq_Auto.ini', menu)
            program = start_limited(display, disc)
            close_box(display, program, METAFILE_NOT_VALID, f'brushes-{count}-box.png')
            close_and_end(display, program, f'brushes-{count}-window.png')
    test.__name__ = f'test_metafile_of_{count}_brushes_of_16_megapixels_is_not_valid'
    return test


def test_sparse_menu_file_of_4_gb_is_an_open_error_at_start_and_at_each_action():
    with harness.Display(wm=True) as display:
        disc = display.sample_disc()
        menu = os.path.join(disc.path, 'Vq_Auto.ini')
        os.truncate(menu, 4 << 30)
        program = start_limited(display, disc)
        too_large = f'Cannot open file "{menu}". File too large.'
        close_box(display, program, too_large, 'menu-file-box.png')
        window = discs.main_window(program)
        click(display, window, 'open')   # the run button reads the file again
        close_box(display, program, too_large, 'menu-file-run-box.png')
        close_and_end(display, program, 'menu-file-window.png')


if __name__ == '__main__':
    harness.main([
        metafile_of_brushes(40),
        metafile_of_brushes(200),
        test_sparse_menu_file_of_4_gb_is_an_open_error_at_start_and_at_each_action,
    ])
