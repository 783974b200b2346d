"""The program started on a purpose-made disc for the action tests: four entries with
solid-colour pages, a script that counts its runs, and the user's moves on it."""

import contextlib
import os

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

        self.program = discs.start(display, disc)
        self.window = discs.main_window(self.program)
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
            harness.wait_for(lambda: close(self.page_colour(), colour, 3), timeout=60, what=what)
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
        harness.wait_for(lambda: self.runs() >= count, timeout=30, what=f'{count} runs of the entry file')
        with contextlib.suppress(AssertionError):
            harness.holds_for(lambda: self.runs() == count, 1.0)
        return self.runs()

    def position(self):
        self.window.refresh()
        return self.window.x, self.window.y

    def moved_to(self, expected):
        with contextlib.suppress(harness.WaitTimeout):
            harness.wait_for(lambda: self.position() == expected, timeout=10)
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

    def drag(self, start, delta, button=1, until=None):
        x, y = self.screen(*start)
        self.display.drag(x, y, x + delta[0], y + delta[1], button=button, until=until)


def with_window(test):
    """Runs a test function on a fresh start of the program under openbox."""
    def run():
        with harness.Display(wm=True) as display:
            test(ActionWindow(display))
    run.__name__ = test.__name__
    return run
