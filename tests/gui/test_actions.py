"""Real-window tests of the menu actions and window moving: showing an entry's page,
running its file (button, double click, never through a shell), closing, minimising
and restoring, dragging by the title and the top strip, and type-ahead in the list."""

import contextlib
import os
import time

import discs
import harness
from discs import BOXES, LIST, PAGE_VIEW, Image, framed_picture
from pixels import Shot, close

WHITE = (255, 255, 255)
START = (0, 160, 80)
PAGES = [(200, 40, 40), (40, 40, 200), (200, 160, 0), (120, 0, 160)]
ENTRIES = ['Alpha', 'Bravo', 'Charlie', 'Delta']
TITLE = (120, 30)   # left, top


class ActionWindow:
    """The program started on a disc with four entries: the first runs a script that
    counts its runs in a marker file, the next two hold shell commands as values."""

    def __init__(self, display):
        self.display = display
        disc = display.disc()
        self.marker = os.path.join(disc.path, 'marker.txt')
        self.injected = [os.path.join(disc.path, 'injected-1'), os.path.join(disc.path, 'injected-2')]
        discs.write_script(disc, 'run.sh', discs.marker_script(self.marker))
        discs.write_bmp(disc, 'skin\\back.bmp', Image(629, 480, (60, 60, 60)))
        for name, colour in (('top', (60, 120, 200)), ('close', (220, 40, 40)),
                             ('min', (230, 180, 0)), ('open', (40, 180, 80))):
            _, _, width, height = BOXES[name]
            discs.write_bmp(disc, f'skin\\{name}.bmp', framed_picture(width, height, colour))
        discs.write_page(disc, 'pages\\start.htm', START)
        for i, colour in enumerate(PAGES):
            discs.write_page(disc, f'pages\\{i}.htm', colour)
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
        discs.write_ini(disc, sections)

        self.program = display.start(disc)
        self.window = harness.wait_for(
            lambda: [w for w in self.program.windows() if (w.width, w.height) == discs.OUTER],
            timeout=20, what='the main window')[0]
        self.wait_for_page(START, 'the start page')
        self.rows = self.entry_rows()

    # What the window shows -------------------------------------------------------

    @property
    def origin(self):
        self.window.refresh()
        return self.window.x + discs.FRAME, self.window.y + discs.FRAME

    def shot(self):
        return Shot.take(self.display.name)

    def page_colour(self):
        left, top, width, height = PAGE_VIEW
        ox, oy = self.origin
        return self.shot().pixel(ox + left + width // 2, oy + top + height // 2)

    def wait_for_page(self, colour, what):
        try:
            harness.wait_for(lambda: close(self.page_colour(), colour, 3), timeout=20, what=what)
        except harness.WaitTimeout:
            self.keep('page-timeout.png')
            raise

    def keep(self, name):
        print('screenshot:', self.shot().save(os.path.join(harness.ARTIFACTS, name)))

    def entry_rows(self):
        """The client y of the middle of each entry's line, found from its text."""
        left, top, width, height = LIST
        ox, oy = self.origin
        bands = self.shot().bands(ox + left + 4, oy + top + 4, width - 8, height - 8, WHITE)
        assert len(bands) == len(ENTRIES), f'one line of text per entry: {bands}'
        return [(first + last) // 2 - oy for first, last in bands]

    def runs(self):
        if not os.path.exists(self.marker):
            return 0
        with open(self.marker) as f:
            return len(f.read().split())

    def runs_after(self, count):
        """Waits for the marker to count at least count runs, lets a stray extra run
        arrive, and gives the final count."""
        harness.wait_for(lambda: self.runs() >= count, timeout=15, what=f'{count} runs of the entry file')
        time.sleep(1.0)
        return self.runs()

    def position(self):
        self.window.refresh()
        return self.window.x, self.window.y

    def moved_to(self, expected):
        with contextlib.suppress(harness.WaitTimeout):
            harness.wait_for(lambda: self.position() == expected, timeout=5)
        return self.position()

    # What the user does ----------------------------------------------------------

    def screen(self, x, y):
        ox, oy = self.origin
        return ox + x, oy + y

    def click(self, x, y, repeat=1):
        self.display.click(*self.screen(x, y), repeat=repeat)

    def click_entry(self, index, repeat=1):
        self.click(LIST[0] + 40, self.rows[index], repeat=repeat)

    def click_box(self, name, repeat=1):
        left, top, width, height = BOXES[name]
        self.click(left + width // 2, top + height // 2, repeat=repeat)

    def drag(self, start, delta, button=1):
        x, y = self.screen(*start)
        self.display.drag(x, y, x + delta[0], y + delta[1], button=button)


def with_window(test):
    """Runs a test function on a fresh start of the program under openbox."""
    def run():
        with harness.Display(wm=True) as display:
            test(ActionWindow(display))
    run.__name__ = test.__name__
    return run


@with_window
def test_clicking_an_entry_shows_its_page(w):
    for index in (2, 1, 3):
        w.click_entry(index)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')
    assert w.runs() == 0, 'a single click runs nothing'


@with_window
def test_double_click_on_an_unselected_entry_shows_its_page_then_runs_its_file(w):
    w.click_entry(0, repeat=2)
    w.wait_for_page(PAGES[0], 'the page of the double-clicked entry')
    assert w.runs_after(1) == 1


@with_window
def test_run_button_runs_once_per_click_and_not_when_released_elsewhere(w):
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    w.click_box('open')
    assert w.runs_after(1) == 1, 'one click, one run'
    w.click_box('open', repeat=2)
    assert w.runs_after(2) == 2, 'a double click on the button runs once'
    left, top, width, height = BOXES['open']
    w.drag((left + width // 2, top + height // 2), (-200, 0))
    w.click_box('open')    # this run is the third only if the cancelled press ran nothing
    assert w.runs_after(3) == 3, 'pressed on the button and released elsewhere'


@with_window
def test_values_that_look_like_shell_commands_run_nothing(w):
    for index in (1, 2):
        w.click_entry(index)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')
        w.click_box('open')
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    w.click_box('open')
    assert w.runs_after(1) == 1, 'only the plain entry ran the script'
    for path in w.injected:
        assert not os.path.exists(path), f'{path} was created'


@with_window
def test_dragging_by_the_title_and_the_top_strip_follows_the_pointer_exactly(w):
    ox, oy = w.origin
    shot = w.shot()
    title = shot.bounding_box(ox + TITLE[0], oy + TITLE[1], 150, 30, WHITE, 10)
    assert title is not None, 'the title text is drawn'
    # The middle of the text's box lies inside the title label, above the top strip.
    grab = ((title[0] + title[2]) // 2 - ox, (title[1] + title[3]) // 2 - oy)
    for what, start, delta in (('title', grab, (37, 23)), ('top strip', (450, 70), (-61, 14)),
                               ('title again', grab, (-12, -40))):
        before = w.position()
        w.drag(start, delta)
        expected = (before[0] + delta[0], before[1] + delta[1])
        assert w.moved_to(expected) == expected, f'dragged by the {what} from {before} by {delta}: {w.position()}'


@with_window
def test_right_button_drag_does_not_move_the_window(w):
    before = w.position()
    w.drag((450, 70), (80, 50), button=3)
    w.drag((450, 70), (5, 6))      # a left drag afterwards moves by its own amount only
    expected = (before[0] + 5, before[1] + 6)
    assert w.moved_to(expected) == expected, w.position()


@with_window
def test_close_button_ends_the_program_with_exit_code_0(w):
    w.click_box('close')
    assert w.program.wait_exit(timeout=15) == 0


@with_window
def test_minimise_button_iconifies_and_restoring_keeps_selection_and_page(w):
    w.click_entry(1)
    w.wait_for_page(PAGES[1], 'the page of the second entry')
    w.click_box('min')
    harness.wait_for(w.window.iconified, timeout=10, what='the window iconified')
    w.display.activate(w.window)     # as a click on its taskbar button does
    harness.wait_for(lambda: not w.window.iconified(), timeout=10, what='the window restored')
    w.wait_for_page(PAGES[1], 'the page kept across minimising')
    w.keep('restored.png')
    ox, oy = w.origin
    shot = w.shot()
    x = ox + LIST[0] + LIST[2] - 20    # right of the captions: only the row's background
    marks = [shot.pixel(x, oy + y) for y in w.rows]
    assert marks[1] != WHITE, 'the second entry is still selected'
    assert [marks[0], marks[2], marks[3]] == [WHITE] * 3, marks


@with_window
def test_typing_a_letter_selects_the_matching_entry_and_shows_its_page(w):
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    for key, index in (('c', 2), ('B', 1), ('d', 3)):
        time.sleep(0.6)    # a pause of 500 ms starts a new prefix
        w.display.type(key)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]} after typing {key}')


if __name__ == '__main__':
    harness.main([
        test_clicking_an_entry_shows_its_page,
        test_double_click_on_an_unselected_entry_shows_its_page_then_runs_its_file,
        test_run_button_runs_once_per_click_and_not_when_released_elsewhere,
        test_values_that_look_like_shell_commands_run_nothing,
        test_dragging_by_the_title_and_the_top_strip_follows_the_pointer_exactly,
        test_right_button_drag_does_not_move_the_window,
        test_close_button_ends_the_program_with_exit_code_0,
        test_minimise_button_iconifies_and_restoring_keeps_selection_and_page,
        test_typing_a_letter_selects_the_matching_entry_and_shows_its_page,
    ])
