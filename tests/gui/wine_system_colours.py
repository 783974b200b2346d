"""Real-window test of the Windows program under Wine with a colour scheme of the user's
own (HKCU\\Control Panel\\Colors in a Wine prefix of its own): the window's clBtnFace,
the list's clWindow and clWindowText, and a title in clHighlight take the scheme's
colours, and an entry the user selects is marked in the same highlight as the title.

Usage: python3 wine_system_colours.py build-windows/tovrin.exe <source folder>"""

import os

import discs
import harness
import registry_prefix
from discs import CLIENT, LIST

FACE, WINDOW, TEXT = (40, 90, 60), (250, 240, 100), (90, 20, 20)
HIGHLIGHT, HIGHLIGHT_TEXT = (200, 40, 120), (255, 255, 255)
SCHEME = [('HKCU\\Control Panel\\Colors', name, 'REG_SZ', ' '.join(map(str, rgb)))
          for name, rgb in (('ButtonFace', FACE), ('Window', WINDOW), ('WindowText', TEXT),
                            ('Hilight', HIGHLIGHT), ('HilightText', HIGHLIGHT_TEXT))]
# Without visual styles, as a scheme of the user's own is chosen: Wine's default style
# brings colours of its own.
SCHEME.append(('HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager', 'ThemeActive', 'REG_SZ', '0'))
TITLE = (300, 30)
EMPTY = (150, 60)  # a client point where only the window's colour shows
CAPTIONS = ['First entry', 'Second entry', 'Third entry']


def make_disc(display):
    disc = display.disc()
    sections = discs.plain_sections(title_colour='clHighlight', title_left=TITLE[0], title_top=TITLE[1],
                                    title_text='Hallo', title_size=20, list_back='clWindow',
                                    list_colour='clWindowText', list_size=11)
    sections['menu'] = [(str(i + 1), caption) for i, caption in enumerate(CAPTIONS)]
    discs.write_ini(disc, sections)
    return disc


def test_the_window_the_list_and_its_selection_take_the_users_colour_scheme():
    with registry_prefix.display_with('colours', SCHEME) as display:
        program = discs.start(display, make_disc(display))
        window = harness.wait_for(
            lambda: [w for w in program.windows() if w.width >= CLIENT[0] - 8 and w.height >= CLIENT[1] - 8],
            timeout=120, what='the main window')[0]
        lx, ly, lw, lh = LIST

        def drawn():
            # The client area's origin: where the window's face meets the list's sunken edge.
            shot = display.screenshot(os.path.join(harness.ARTIFACTS, 'wine-colour-scheme.png'))
            wx, wy = window.screen_position()
            title = shot.bounding_box(wx + TITLE[0] - 10, wy + TITLE[1] - 10, 120, 50, HIGHLIGHT)
            rows = shot.bands(wx + lx + 6, wy + ly + 6, lw - 30, lh - 12, WINDOW, 8)
            if not title or len(rows) != len(CAPTIONS) or shot.pixel(wx + EMPTY[0], wy + EMPTY[1]) != FACE:
                return None
            return shot, (wx, wy), rows
        try:
            shot, (wx, wy), rows = harness.wait_for(drawn, timeout=60, interval=0.5, what='the window in the scheme')
        except harness.WaitTimeout:
            wx, wy = window.screen_position()
            shot = display.screenshot(os.path.join(harness.ARTIFACTS, 'wine-colour-scheme.png'))
            raise AssertionError(f'window colour {shot.pixel(wx + EMPTY[0], wy + EMPTY[1])}, expected {FACE}; list '
                                 f'{shot.pixel(wx + lx + lw // 2, wy + ly + lh - 10)}, expected {WINDOW}; see '
                                 f'{shot.path}') from None
        print('screenshot:', shot.path)
        checks = discs.Checks()
        checks.equal(shot.pixel(wx + lx + lw // 2, wy + ly + lh - 10), WINDOW, 'the list\'s background')
        text = shot.bounding_box(wx + lx + 6, rows[0][0], lw - 30, rows[0][1] - rows[0][0] + 1, TEXT, 30)
        checks.true(text, 'the first caption in the scheme\'s window text')

        # The user selects the second entry: the list marks it in the scheme's highlight,
        # the colour the title has as clHighlight.
        second = (rows[1][0] + rows[1][1]) // 2
        display.click(wx + lx + lw // 2, second)

        def selected():
            shot = display.screenshot(os.path.join(harness.ARTIFACTS, 'wine-colour-scheme-selected.png'))
            return shot if shot.pixel(wx + lx + lw - 30, second) == HIGHLIGHT else None
        try:
            shot = harness.wait_for(selected, timeout=30, what='the second entry selected')
        except harness.WaitTimeout:
            shot = display.screenshot(os.path.join(harness.ARTIFACTS, 'wine-colour-scheme-selected.png'))
            checks.equal(shot.pixel(wx + lx + lw - 30, second), HIGHLIGHT, 'the selected entry\'s mark')
        print('screenshot:', shot.path)
        checks.done()
        program.stop()


if __name__ == '__main__':
    harness.main([test_the_window_the_list_and_its_selection_take_the_users_colour_scheme])
