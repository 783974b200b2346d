"""Real-window tests of the skinned window: every picture at its centred place with its
see-through colour left out, the background unkeyed at the top-left, the window's
size and place, the start page, the list's colours, the title's place, and a set-up
that fails at the logo."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import discs  # noqa: E402
import harness  # noqa: E402
from discs import BOXES, LIST, PAGE_VIEW, MAGENTA, Image, framed_picture  # noqa: E402
from pixels import close  # noqa: E402

PROGRAM = None

BACK = (40, 90, 160)
KEY = (250, 220, 30)      # the background picture's bottom-left colour, drawn all the same
START = (0, 160, 80)
# name: (picture colour, file, depth, run-length encoded)
PICTURES = {
    'logo': ((230, 60, 60), 'skin\\logo.bmp', 4, False),
    'top': ((60, 200, 90), 'skin\\top.bmp', 8, True),
    'close': ((250, 140, 0), 'skin\\close.bmp', 8, False),
    'min': ((0, 200, 220), 'skin\\min.bmp', 24, False),
    'bottom': ((150, 80, 200), 'skin\\bottom.bmp', 8, True),
    'left': ((120, 120, 30), 'skin\\left.bmp', 8, False),
    'center': ((200, 200, 255), 'skin\\center.bmp', 4, False),
}
RUN = (20, 20, 20)
RUN_EDGE = (255, 160, 200)   # column 2 and row 2 of the oversized run picture
RUN_SIZE = (110, 35)         # 5 wider and 5 taller than its box: cut 2 left/top, 3 right/bottom
# What lies beneath each picture's see-through pixels and margins.
BENEATH = {'logo': BACK, 'top': BACK, 'close': PICTURES['top'][0], 'min': PICTURES['top'][0],
           'bottom': BACK, 'left': BACK, 'center': BACK, 'open': PICTURES['bottom'][0]}


def picture_size(name):
    """Each picture is 5 narrower and 7 lower than its box: odd margins both ways."""
    _, _, width, height = BOXES[name]
    return width - 5, height - 7


def hole_of(width, height):
    return (width // 2 - 4, height // 2 - 3, 8, 6)


def make_skin_disc(folder):
    disc = discs.Disc(folder, PROGRAM)
    back = Image(629, 476, BACK)
    back.fill_rect(0, 470, 100, 6, KEY)
    disc.write_bmp('skin\\back.bmp', back)
    img = [('back', 'skin\\back.bmp')]
    for name, (colour, path, bits, rle) in PICTURES.items():
        width, height = picture_size(name)
        disc.write_bmp(path, framed_picture(width, height, colour, hole_of(width, height)), bits, rle)
        img.append((name, path))
    run = framed_picture(*RUN_SIZE, RUN, hole_of(*RUN_SIZE))
    run.fill_rect(2, 0, 1, RUN_SIZE[1] - 1, RUN_EDGE)
    run.fill_rect(0, 2, RUN_SIZE[0], 1, RUN_EDGE)
    disc.write_bmp('skin\\run.bmp', run)
    img.append(('open', 'skin\\run.bmp'))
    disc.write_page('pages\\start.htm', START)
    sections = discs.plain_sections(title_top=60, title_left=300)   # empty title: draws nothing
    sections.update({'img': img, 'start': [('start', 'pages\\start.htm')]})
    disc.write_ini(sections)
    return disc


def expected_pixels():
    """(client x, client y, colour, what) for each picture: its first and last pixel,
    the pixels just outside them, its see-through bottom-left pixel and hole."""
    checks = []
    for name in PICTURES:
        colour = PICTURES[name][0]
        left, top, box_w, box_h = BOXES[name]
        width, height = picture_size(name)
        x0 = left + discs.centred_offset(box_w, width)
        y0 = top + discs.centred_offset(box_h, height)
        x1, y1 = x0 + width - 1, y0 + height - 1
        hx, hy, hw, hh = hole_of(width, height)
        beneath = BENEATH[name]
        checks += [
            (x0, y0, colour, f'{name}: first pixel'),
            (x0 - 1, y0, beneath, f'{name}: left margin'),
            (x0, y0 - 1, beneath, f'{name}: top margin'),
            (x1, y1, colour, f'{name}: last pixel'),
            (x1 + 1, y1, beneath, f'{name}: right margin'),
            (x1, y1 + 1, beneath, f'{name}: bottom margin'),
            (x0, y1, beneath, f'{name}: see-through bottom-left pixel'),
            (x0 + hx + hw // 2, y0 + hy + hh // 2, beneath, f'{name}: see-through hole'),
        ]
    left, top, box_w, box_h = BOXES['open']
    checks += [
        (left, top + 10, RUN_EDGE, 'run: first column is picture column 2'),
        (left + 10, top, RUN_EDGE, 'run: first row is picture row 2'),
        (left - 1, top + 10, BENEATH['open'], 'run: nothing left of its box'),
        (left + 10, top - 1, BENEATH['open'], 'run: nothing above its box'),
        (left + box_w - 1, top + box_h - 1, RUN, 'run: last pixel of its box'),
        (left + box_w, top + box_h - 1, BENEATH['open'], 'run: nothing right of its box'),
        (left + box_w - 1, top + box_h, BENEATH['open'], 'run: nothing below its box'),
    ]
    rx, ry, rw, rh = hole_of(*RUN_SIZE)
    checks.append((left - 2 + rx + rw // 2, top - 2 + ry + rh // 2, BENEATH['open'], 'run: see-through hole'))
    # Points under the menu list or the page view show those, not the pictures.
    return [c for c in checks if not discs.inside(LIST, c[0], c[1]) and not discs.inside(PAGE_VIEW, c[0], c[1])]


class SkinnedWindow(unittest.TestCase):
    """One start of a disc with a solid-colour picture in every box."""

    @classmethod
    def setUpClass(cls):
        folder = tempfile.TemporaryDirectory(prefix='tovrin-skin-')
        cls.addClassCleanup(folder.cleanup)
        make_skin_disc(folder.name)
        cls.session = harness.Session().__enter__()
        cls.addClassCleanup(cls.session.__exit__, None, None, None)
        cls.app = cls.session.start(os.path.join(folder.name, 'tovrin'))
        cls.window = harness.main_window(cls.session, cls.app)
        cls.origin = harness.client_origin(cls.session, cls.window)
        cls.shot = discs.wait_until(cls.start_page_shown, timeout=30, what='the start page')
        harness.keep_shot(cls.shot, 'skin-disc.png')

    @classmethod
    def start_page_shown(cls):
        shot = cls.session.shot()
        x, y = cls.origin
        left, top, width, height = PAGE_VIEW
        return shot if close(shot.pixel(x + left + width // 2, y + top + height // 2), START, 3) else None

    def client_pixel(self, x, y):
        return self.shot.pixel(self.origin[0] + x, self.origin[1] + y)

    def test_window_is_637_by_488_and_centred_on_the_screen(self):
        x, y, width, height = self.session.geometry(self.window)
        self.assertEqual((width, height), discs.OUTER)
        self.assertEqual((x, y), ((1024 - 637) // 2, (768 - 488) // 2))
        self.assertEqual(self.origin, (x + discs.FRAME, y + discs.FRAME))

    def test_each_picture_is_centred_and_its_see_through_colour_shows_what_lies_beneath(self):
        for x, y, colour, what in expected_pixels():
            with self.subTest(what, at=(x, y)):
                self.assertEqual(self.client_pixel(x, y), colour)

    def test_background_lies_at_the_top_left_and_is_drawn_whole(self):
        self.assertEqual(self.client_pixel(0, 0), BACK)
        self.assertEqual(self.client_pixel(50, 472), KEY, 'its bottom-left colour is not see-through')
        self.assertEqual(self.client_pixel(300, 472), BACK)
        self.assertEqual(self.client_pixel(628, 475), BACK)
        for x in (0, 300, 628):
            self.assertNotIn(self.client_pixel(x, 476), (BACK, KEY), 'below a 476-high picture')

    def test_start_page_fills_the_page_view(self):
        left, top, width, height = PAGE_VIEW
        for x, y in ((left + 20, top + 20), (left + width - 30, top + height - 20)):
            with self.subTest(at=(x, y)):
                self.assertTrue(close(self.client_pixel(x, y), START, 3), self.client_pixel(x, y))


GREY = (70, 70, 70)
# (title colour value, its RGB, title left, top, list back value, RGB, list font value, RGB)
COLOUR_CASES = [
    ('clRed', (255, 0, 0), 110, 30,
     'clYellow', (255, 255, 0), discs.decimal_colour((128, 0, 64)), (128, 0, 64)),
    (discs.hex_colour((0, 128, 255)), (0, 128, 255), 200, 12,
     discs.hex_colour((192, 224, 240)), (192, 224, 240), 'clMaroon', (128, 0, 0)),
    (discs.decimal_colour((255, 128, 0)), (255, 128, 0), 150, 47,
     discs.decimal_colour((48, 48, 48)), (48, 48, 48), discs.hex_colour((255, 255, 0)), (255, 255, 0)),
]


class ListColoursAndTitle(unittest.TestCase):
    """The list's colours as names, decimal and hex numbers; the title at its place."""

    def start(self, case):
        title_value, _, left, top, back_value, _, colour_value, _ = case
        folder = tempfile.TemporaryDirectory(prefix='tovrin-colours-')
        self.addCleanup(folder.cleanup)
        disc = discs.Disc(folder.name, PROGRAM)
        disc.write_bmp('back.bmp', Image(629, 480, GREY))
        sections = discs.plain_sections(title_colour=title_value, title_top=top, title_left=left,
                                        title_text='HHHH', title_size=16, list_back=back_value,
                                        list_colour=colour_value, list_size=16)
        sections.update({'img': [('back', 'back.bmp')], 'menu': [('a', 'MMMM'), ('b', 'WWWW')]})
        disc.write_ini(sections)
        session = harness.Session().__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        app = session.start(disc.program)
        window = harness.main_window(session, app)
        return session, harness.client_origin(session, window)

    def test_list_colours_and_title_place_from_the_menu_file(self):
        offsets = []
        for case in COLOUR_CASES:
            _, title_rgb, left, top, _, back_rgb, _, font_rgb = case
            with self.subTest(title=case[0], back=case[4], font=case[6]):
                session, (ox, oy) = self.start(case)
                lx, ly, lw, lh = LIST

                def drawn():
                    shot = session.shot()
                    return shot if shot.count(ox + lx + 4, oy + ly + 4, lw - 8, 60, font_rgb, 2) >= 10 else None
                shot = discs.wait_until(drawn, what='the list entries in their font colour')
                harness.keep_shot(shot, f'colours-{COLOUR_CASES.index(case)}.png')
                self.assertEqual(shot.pixel(ox + lx + lw // 2, oy + ly + lh - 20), back_rgb)
                box = shot.bounding_box(ox, oy, 629, 90, title_rgb, 2)
                self.assertIsNotNone(box, 'no title pixels')
                dx, dy = box[0] - ox - left, box[1] - oy - top
                self.assertTrue(0 <= dx <= 6 and 0 <= dy <= 14, f'title drawn at offset {(dx, dy)}')
                offsets.append((dx, dy))
        self.assertEqual(len(set(offsets)), 1, f'the title moves by other amounts than its place: {offsets}')


class FailingLogo(unittest.TestCase):
    def test_failing_logo_shows_the_error_box_then_a_window_with_only_the_background(self):
        folder = tempfile.TemporaryDirectory(prefix='tovrin-badlogo-')
        self.addCleanup(folder.cleanup)
        disc = discs.Disc(folder.name, PROGRAM)
        disc.write_bmp('skin\\back.bmp', Image(629, 480, BACK))
        disc.write_bmp('skin\\top.bmp', Image(539, 90, (60, 200, 90)))
        disc.write_page('start.htm', START)
        sections = discs.plain_sections(title_text='Never shown', title_top=30, title_left=110)
        sections.update({'img': [('back', 'skin\\back.bmp'), ('logo', 'skin\\logo.JPG'),
                                 ('top', 'skin\\top.bmp')],
                         'start': [('start', 'start.htm')], 'menu': [('a', 'Never listed')]})
        disc.write_ini(sections)
        session = harness.Session(window_manager=True).__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        app = session.start(disc.program)

        box = harness.dialog_window(session, app)
        shot = session.shot()
        harness.keep_shot(shot, 'badlogo-error-box.png')
        self.assertFalse(harness.is_main_window_visible(session, app), 'the box comes before the window')
        harness.press_key(session, box, 'Return')

        window = harness.main_window(session, app)
        ox, oy = harness.client_origin(session, window)
        shot = session.shot()
        harness.keep_shot(shot, 'badlogo-window.png')
        for x, y, what in ((45, 45, 'logo box'), (300, 45, 'top strip and title'), (45, 200, 'left strip'),
                           (300, 450, 'bottom strip'), (550, 445, 'run button')):
            with self.subTest(what):
                self.assertEqual(shot.pixel(ox + x, oy + y), BACK)
        lx, ly, lw, lh = LIST
        self.assertEqual(shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, (255, 255, 255)), [],
                         'the menu list stays empty, in its designed white')


if __name__ == '__main__':
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
