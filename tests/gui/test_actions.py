"""Real-window tests of the menu actions and window moving: showing an entry's page,
running its file (button, double click, never through a shell), closing, minimising
and restoring, dragging by the title and the top strip, and type-ahead in the list."""

import os
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import discs  # noqa: E402
import harness  # noqa: E402
from discs import BOXES, LIST, PAGE_VIEW, Image, framed_picture  # noqa: E402
from pixels import close  # noqa: E402

PROGRAM = None

WHITE = (255, 255, 255)
START = (0, 160, 80)
PAGES = [(200, 40, 40), (40, 40, 200), (200, 160, 0), (120, 0, 160)]
ENTRIES = ['Alpha', 'Bravo', 'Charlie', 'Delta']
TITLE = (120, 30)   # left, top


class ActionDisc(unittest.TestCase):
    """Each test starts the program afresh on a disc with four entries: the first runs a
    script that counts its runs in a marker file, the next two hold shell commands."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix='tovrin-actions-')
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.marker = os.path.join(self.folder, 'marker.txt')
        self.injected = [os.path.join(self.folder, 'injected-1'), os.path.join(self.folder, 'injected-2')]
        disc = discs.Disc(self.folder, PROGRAM)
        disc.write('run.sh', discs.marker_script(self.marker), executable=True)
        disc.write_bmp('skin\\back.bmp', Image(629, 480, (60, 60, 60)))
        for name, colour in (('top', (60, 120, 200)), ('close', (220, 40, 40)),
                             ('min', (230, 180, 0)), ('open', (40, 180, 80))):
            _, _, width, height = BOXES[name]
            disc.write_bmp(f'skin\\{name}.bmp', framed_picture(width, height, colour))
        disc.write_page('pages\\start.htm', START)
        for i, colour in enumerate(PAGES):
            disc.write_page(f'pages\\{i}.htm', colour)
        sections = discs.plain_sections(title_text='Drag here', title_colour='clWhite', title_size=14,
                                        title_left=TITLE[0], title_top=TITLE[1],
                                        list_back='clWhite', list_colour='clBlack', list_size=12)
        sections.update({
            'img': [('back', 'skin\\back.bmp')] + [(n, f'skin\\{n}.bmp') for n in ('top', 'close', 'min', 'open')],
            'start': [('start', 'pages\\start.htm')],
            'menu': [(name.lower(), name) for name in ENTRIES],
            'links': [(str(i), f'pages\\{i}.htm') for i in range(len(PAGES))],
            'files': [('0', 'run.sh'), ('1', f'run.sh; touch {self.injected[0]}'),
                      ('2', f'$(touch {self.injected[1]})')],
        })
        disc.write_ini(sections)

        self.session = harness.Session(window_manager=True).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.app = self.session.start(disc.program)
        self.window = harness.main_window(self.session, self.app)
        self.origin = harness.client_origin(self.session, self.window)
        self.wait_for_page(START)
        self.rows = self.entry_rows()

    # What the window shows -------------------------------------------------------

    def shot(self):
        return self.session.shot()

    def page_colour(self, shot=None):
        left, top, width, height = PAGE_VIEW
        return (shot or self.shot()).pixel(self.origin[0] + left + width // 2, self.origin[1] + top + height // 2)

    def wait_for_page(self, colour, what='the page'):
        discs.wait_until(lambda: close(self.page_colour(), colour, 3), timeout=20, what=what)

    def entry_rows(self):
        """The client y of the middle of each entry's line, found from its text."""
        left, top, width, height = LIST
        shot = self.shot()
        bands = shot.bands(self.origin[0] + left + 4, self.origin[1] + top + 4, width - 8, height - 8, WHITE)
        self.assertEqual(len(bands), len(ENTRIES), f'one line of text per entry: {bands}')
        return [(first + last) // 2 - self.origin[1] for first, last in bands]

    def runs(self):
        if not os.path.exists(self.marker):
            return 0
        with open(self.marker) as f:
            return len(f.read().split())

    def wait_for_runs(self, count):
        """Waits for the marker to count at least count runs, lets a stray extra run
        arrive, and gives the final count."""
        discs.wait_until(lambda: self.runs() >= count, timeout=15, what=f'{count} runs of the entry file')
        time.sleep(1.0)
        return self.runs()

    # What the user does ----------------------------------------------------------

    def screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def move_to(self, x, y):
        self.session.xdotool('mousemove', '--sync', *self.screen(x, y))

    def click(self, x, y, button=1, repeat=1):
        self.move_to(x, y)
        self.session.xdotool('click', '--repeat', repeat, '--delay', 80, button)

    def click_entry(self, index, repeat=1):
        self.click(LIST[0] + 40, self.rows[index], repeat=repeat)

    def box_centre(self, name):
        left, top, width, height = BOXES[name]
        return left + width // 2, top + height // 2

    def drag(self, start, delta, button=1):
        """Presses at a client point, moves the pointer by delta in steps, releases."""
        sx, sy = self.screen(*start)
        self.session.xdotool('mousemove', '--sync', sx, sy, 'mousedown', button)
        for step in range(1, 11):
            self.session.xdotool('mousemove', '--sync', sx + delta[0] * step // 10, sy + delta[1] * step // 10)
            time.sleep(0.02)
        self.session.xdotool('mouseup', button)

    def position(self):
        return self.session.geometry(self.window)[:2]

    def wait_for_position(self, expected):
        try:
            discs.wait_until(lambda: self.position() == expected, timeout=5, what=f'the window at {expected}')
        except AssertionError:
            self.assertEqual(self.position(), expected)

    # The tests ---------------------------------------------------------------------

    def test_clicking_an_entry_shows_its_page(self):
        for index in (2, 1, 3):
            with self.subTest(entry=ENTRIES[index]):
                self.click_entry(index)
                self.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')
        self.assertEqual(self.runs(), 0, 'a single click runs nothing')

    def test_double_click_on_an_unselected_entry_shows_its_page_then_runs_its_file(self):
        self.click_entry(0, repeat=2)
        self.wait_for_page(PAGES[0])
        self.assertEqual(self.wait_for_runs(1), 1)

    def test_run_button_runs_once_per_click_and_not_when_released_elsewhere(self):
        self.click_entry(0)
        self.wait_for_page(PAGES[0])
        run = self.box_centre('open')
        self.click(*run)
        self.assertEqual(self.wait_for_runs(1), 1, 'one click, one run')
        self.click(*run, repeat=2)
        self.assertEqual(self.wait_for_runs(2), 2, 'a double click on the button runs once')
        self.drag(run, (-200, 0))
        self.click(*run)   # proves the cancelled press ran nothing: this run is the third
        self.assertEqual(self.wait_for_runs(3), 3, 'pressed on the button, released elsewhere')

    def test_values_that_look_like_shell_commands_run_nothing(self):
        run = self.box_centre('open')
        for index in (1, 2):
            self.click_entry(index)
            self.wait_for_page(PAGES[index])
            self.click(*run)
        self.click_entry(0)
        self.wait_for_page(PAGES[0])
        self.click(*run)
        self.assertEqual(self.wait_for_runs(1), 1, 'only the plain entry ran the script')
        for path in self.injected:
            self.assertFalse(os.path.exists(path), f'{path} was created')

    def test_dragging_by_the_title_and_the_top_strip_follows_the_pointer_exactly(self):
        shot = self.shot()
        title = shot.bounding_box(self.origin[0] + TITLE[0], self.origin[1] + TITLE[1], 150, 30, WHITE, 10)
        self.assertIsNotNone(title, 'the title text is drawn')
        grab = ((title[0] + title[2]) // 2 - self.origin[0], (title[1] + title[3]) // 2 - self.origin[1])
        # The middle of the text may fall between letters; any pixel of its box will do.
        for what, start, delta in (('title', grab, (37, 23)), ('top strip', (450, 70), (-61, 14)),
                                   ('title again', grab, (-12, -40))):
            with self.subTest(what):
                before = self.position()
                self.drag(start, delta)
                self.wait_for_position((before[0] + delta[0], before[1] + delta[1]))
                self.origin = harness.client_origin(self.session, self.window)

    def test_right_button_drag_does_not_move_the_window(self):
        before = self.position()
        self.drag((450, 70), (80, 50), button=3)
        self.drag((450, 70), (5, 6))      # a left drag afterwards moves by its own amount only
        self.wait_for_position((before[0] + 5, before[1] + 6))

    def test_close_button_ends_the_program_with_exit_code_0(self):
        self.click(*self.box_centre('close'))
        self.assertEqual(self.app.wait(timeout=15), 0)

    def test_minimise_button_iconifies_and_restoring_keeps_selection_and_page(self):
        self.click_entry(1)
        self.wait_for_page(PAGES[1])
        self.click(*self.box_centre('min'))
        discs.wait_until(lambda: harness.is_iconic(self.session, self.window), timeout=10, what='iconified')
        harness.restore(self.session, self.window)
        discs.wait_until(lambda: not harness.is_iconic(self.session, self.window), timeout=10, what='restored')
        self.wait_for_page(PAGES[1], 'the page kept across minimising')
        shot = self.shot()
        x = self.origin[0] + LIST[0] + LIST[2] - 20    # right of the captions: only the row's background
        marks = [shot.pixel(x, self.origin[1] + y) for y in self.rows]
        self.assertNotEqual(marks[1], WHITE, 'the second entry is still selected')
        self.assertEqual([marks[0], marks[2], marks[3]], [WHITE] * 3)

    def test_typing_a_letter_selects_the_matching_entry_and_shows_its_page(self):
        self.click_entry(0)
        self.wait_for_page(PAGES[0])
        for key, index in (('c', 2), ('B', 1), ('d', 3)):
            with self.subTest(key=key):
                time.sleep(0.6)    # a pause of 500 ms starts a new prefix
                self.session.xdotool('type', '--delay', 0, key)
                self.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')


if __name__ == '__main__':
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
