"""Real-window test of the Windows program under Wine on a screen of 192 pixels per inch
(LogPixels in a Wine prefix of its own), against the same disc at 96: the window's
client area doubles (1258 x 960), a bitmap's pixels are exact 2 x 2 blocks, the list's
captions are whole at their doubled size, the title's text has finer pixels than 2 x 2
blocks and stays in its place in the top strip, and a click at the close button's doubled
place ends the program with 0. A window told of a new resolution (unit tests on a
display) scales its client area and children and keeps the toolkit's units.

Usage: python3 wine_high_resolution.py build-windows/tovrin.exe <source folder>"""

import os

import discs
import harness
import registry_prefix
from discs import BOXES, CLIENT, LIST, MAGENTA, Image
from pixels import close
from test_high_resolution import made_of_blocks

RED, BLUE, LIME, WHITE = (200, 30, 30), (30, 30, 200), (0, 255, 0), (255, 255, 255)
LOGO = Image(10, 8, RED)        # a chequer with see-through pixels in the corner and inside
for y in range(LOGO.height):
    for x in range(LOGO.width):
        if (x + y) % 2:
            LOGO.set(x, y, BLUE)
LOGO.set(0, LOGO.height - 1, MAGENTA)
LOGO.set(4, 3, MAGENTA)
LOGO_AT = (BOXES['logo'][0] + discs.centred_offset(BOXES['logo'][2], LOGO.width),
           BOXES['logo'][1] + discs.centred_offset(BOXES['logo'][3], LOGO.height))
TITLE = (300, 30)
CAPTIONS = ['About this disc', 'Install the programs', 'Read me first']
EMPTY = (150, 60)               # a client point where only the window's colour shows
HIGH_DPI = [('HKCU\\Control Panel\\Desktop', 'LogPixels', 'REG_DWORD', '192')]


def make_disc(display):
    disc = display.disc()
    sections = discs.plain_sections(title_colour='clLime', title_left=TITLE[0], title_top=TITLE[1],
                                    title_text='Hallo', title_size=14, list_back='clWhite',
                                    list_colour='clBlack', list_size=11)
    sections['img'] = [('logo', 'skin\\logo.bmp'), ('min', ''), ('open', '')]
    sections['menu'] = [(str(i + 1), caption) for i, caption in enumerate(CAPTIONS)]
    discs.write_ini(disc, sections)
    discs.write_bmp(disc, 'skin\\logo.bmp', LOGO)
    return disc


class Look:
    """The program started at a scale: its window, the client area's origin on the
    screen (found by the logo's first pixel) and a screenshot of it drawn."""

    def __init__(self, display, scale):
        self.display, self.scale = display, scale
        self.program = discs.start(display, make_disc(display))
        want = (CLIENT[0] * scale, CLIENT[1] * scale)
        self.window = harness.wait_for(
            lambda: [w for w in self.program.windows() if abs(w.width - want[0]) <= 8 and abs(w.height - want[1]) <= 8],
            timeout=120, what=f'a window of about {want} at {96 * scale} dpi')[0]
        path = os.path.join(harness.ARTIFACTS, f'wine-{96 * scale}dpi.png')

        def drawn():
            shot = self.display.screenshot(path)
            wx, wy = self.window.screen_position()
            lx, ly = wx + LOGO_AT[0] * scale, wy + LOGO_AT[1] * scale
            logo = shot.bounding_box(lx - 12, ly - 12, 24 + LOGO.width * scale, 24, RED)
            if not logo:
                return None
            origin = (logo[0] - LOGO_AT[0] * scale, logo[1] - LOGO_AT[1] * scale)
            tx, ty = origin[0] + TITLE[0] * scale, origin[1] + TITLE[1] * scale
            if not shot.count(tx, ty, 60 * scale, 25 * scale, LIME):
                return None
            lx, ly, lw, lh = self.client_box(LIST, origin)
            rows = shot.bands(lx + 4 * scale, ly + 2 * scale, lw - 8 * scale, lh - 4 * scale, WHITE, 60)
            return (shot, origin) if len(rows) == len(CAPTIONS) else None
        self.shot, self.origin = harness.wait_for(drawn, timeout=60, interval=0.5,
                                                  what=f'the skin and list drawn at {96 * scale} dpi')
        print('screenshot:', self.shot.path)

    def client_box(self, box, origin=None):
        ox, oy = origin or self.origin
        left, top, width, height = box
        s = self.scale
        return ox + left * s, oy + top * s, width * s, height * s

    def window_colour(self):
        return self.shot.pixel(self.origin[0] + EMPTY[0] * self.scale, self.origin[1] + EMPTY[1] * self.scale)

    def captions(self):
        """Each list row's text: (first row, last row, left, right) of its dark pixels."""
        lx, ly, lw, lh = self.client_box(LIST)
        inner = (lx + 3 * self.scale, ly + 2 * self.scale, lw - 6 * self.scale, lh - 4 * self.scale)
        found = []
        for top, bottom in self.shot.bands(*inner, WHITE, 60):
            ink = self.shot.bounding_box(inner[0], top, inner[2], bottom - top + 1, (0, 0, 0), 100)
            found.append((top, bottom, ink[0], ink[2]))
        return found

    def title_ink(self):
        """The title's lime pixels, around its place."""
        ox, oy = self.origin
        s = self.scale
        box = (ox + (TITLE[0] - 5) * s, oy + (TITLE[1] - 5) * s, 90 * s, 35 * s)
        return [(x, y) for y in range(box[1], box[1] + box[3]) for x in range(box[0], box[0] + box[2])
                if close(self.shot.pixel(x, y), LIME, 40)]


def test_at_192_dpi_the_window_doubles_with_whole_pixel_pictures_and_whole_captions():
    with harness.Display(size='2048x1536x24') as display:
        plain = Look(display, 1)
        captions1, title1 = plain.captions(), plain.title_ink()
        plain.program.stop()
    with registry_prefix.display_with('192dpi', HIGH_DPI, size='2048x1536x24') as display:
        look = Look(display, 2)
        shot, (ox, oy) = look.shot, look.origin
        checks = discs.Checks()
        # The client area: the X window Wine makes for it, with the sizing frame left out.
        checks.true(abs(look.window.width - 1258) <= 8 and abs(look.window.height - 960) <= 8,
                    f'the window about 1258 x 960: {look.window}')
        right_edge = [shot.pixel(ox + 2 * CLIENT[0] - 1 - i, oy + 2 * EMPTY[1]) for i in range(3)]
        checks.true(all(p == look.window_colour() for p in right_edge), f'the client area reaches 1258: {right_edge}')

        # The bitmap: each pixel an exact 2 x 2 block at twice its place; see-through
        # pixels show the window's colour.
        window = look.window_colour()
        px, py = LOGO_AT
        for y in range(LOGO.height):
            for x in range(LOGO.width):
                want = window if LOGO.get(x, y) == MAGENTA else LOGO.get(x, y)
                got = {shot.pixel(ox + 2 * (px + x) + i, oy + 2 * (py + y) + j) for i in (0, 1) for j in (0, 1)}
                checks.equal(got, {want}, f'logo pixel {x},{y}')
        checks.equal(shot.pixel(ox + 2 * px - 1, oy + 2 * py), window, 'nothing left of the logo')

        # The list: every caption whole, about twice as wide as at 96 dpi, inside the list.
        captions2 = look.captions()
        lx, ly, lw, lh = look.client_box(LIST)
        checks.equal(len(captions2), len(captions1), f'rows at 192 dpi {captions2}, at 96 {captions1}')
        for caption, one, two in zip(CAPTIONS, captions1, captions2):
            width1, width2 = one[3] - one[2] + 1, two[3] - two[2] + 1
            checks.true(1.7 * width1 <= width2 <= 2.3 * width1, f'"{caption}": {width2} px wide, {width1} at 96 dpi')
            checks.true(two[3] < lx + lw - 8, f'"{caption}" ends inside the list: {two}, list right {lx + lw}')

        # The title: in its place in the top strip, with more pixels than at 96 dpi and
        # finer than 2 x 2 blocks.
        title2 = look.title_ink()
        checks.true(title2, 'the title is drawn')
        if title2:
            left, top = min(x for x, _ in title2), min(y for _, y in title2)
            bottom = max(y for _, y in title2)
            checks.true(ox + 2 * TITLE[0] - 2 <= left <= ox + 2 * TITLE[0] + 12, f'the title at twice its left: {left - ox}')
            checks.true(oy + 2 * TITLE[1] - 2 <= top and bottom < oy + 2 * BOXES['top'][3],
                        f'the title inside the top strip: rows {top - oy} to {bottom - oy}')
        checks.true(len(title2) > 3 * len(title1), f'title pixels: {len(title2)} at 192 dpi, {len(title1)} at 96')
        checks.true(not made_of_blocks(shot, title2, (ox, oy)), 'the title is drawn at the device\'s resolution')
        checks.done()

        # Hit tests keep the design's units: the close button at twice its place.
        left, top, width, height = BOXES['close']
        display.click(ox + 2 * (left + width // 2), oy + 2 * (top + height // 2))
        assert look.program.wait_exit(60) == 0


def test_unit_tests_of_a_window_told_of_a_new_resolution_on_a_display():
    # Wine grants no per-monitor awareness: the message a moved window gets is sent by the test.
    unit = os.environ.get('TOVRIN_TEST_UNIT')
    assert unit and os.path.exists(unit), 'TOVRIN_TEST_UNIT names the unit tests'
    with harness.Display() as display:
        tests = display.start_in_place(unit, args=('--gtest_filter=WindowScaleTest*',))
        code = tests.wait_exit(timeout=300)
        output = tests.output()
        assert code == 0 and '[  PASSED  ]' in output and 'SKIPPED' not in output, output


if __name__ == '__main__':
    harness.main([test_at_192_dpi_the_window_doubles_with_whole_pixel_pictures_and_whole_captions,
                  test_unit_tests_of_a_window_told_of_a_new_resolution_on_a_display])
