"""Real-window tests of opening a disc folder: `tovrin DISC` started from another
folder shows that disc as if the program stood in it and runs its entries; two
different discs open side by side, the same disc named twice comes forward once; a
path that is not a folder is refused in the error box; the desktop entry, started
with no disc, asks for one in the system's folder chooser."""

import os
import shlex
import urllib.parse

import discs
import harness
from test_sample_disc import shows_sample_disc

RUN_BUTTON = discs.BOXES['open']


def disc_title(program_name, folder):
    return f'{program_name} - {os.path.realpath(folder)}'


def unique_name(tag):
    """A program name of this run's own: one instance runs per title and user."""
    return f'{tag}{os.getpid()}'


def click_client(display, window, x, y):
    window.refresh()
    display.click(window.x + discs.FRAME + x, window.y + discs.FRAME + y)


def test_a_disc_named_on_the_command_line_shows_as_if_the_program_stood_in_it():
    with harness.Display() as display:
        home = display.private_home()
        sample = display.sample_disc()
        elsewhere = display.disc()             # the program's own folder: no menu file in it
        name = unique_name('open')
        program = display.start(elsewhere, name=name, args=[sample.path])
        window, bands = shows_sample_disc(display, sample, program, 'open-disc.png')
        assert window.name == disc_title(name, sample.path), window.name

        # "Read me" (the second entry) runs the disc's readme.txt: relative to the disc.
        top, bottom = bands[1]
        click_client(display, window, discs.LIST[0] + 30, (top + bottom) // 2)
        left, top, width, height = RUN_BUTTON
        click_client(display, window, left + width // 2, top + height // 2)
        readme = os.path.join(sample.path, 'readme.txt')
        harness.wait_for(home.opened, timeout=30, what='the default application to get readme.txt')
        assert home.opened()[0] in (readme, 'file://' + readme), home.opened()
        assert program.running()


def test_two_discs_open_side_by_side_and_the_same_disc_comes_forward_once():
    with harness.Display(wm=True) as display:
        first_disc, second_disc = display.sample_disc(), display.sample_disc()
        elsewhere = display.disc()
        name = unique_name('pair')
        first = display.start(elsewhere, name=name, args=[first_disc.path])
        first_window = first.wait_window(name=disc_title(name, first_disc.path), timeout=60)
        second = display.start(elsewhere, name=name, args=[second_disc.path])
        second_window = second.wait_window(name=disc_title(name, second_disc.path), timeout=60)
        harness.wait_for(lambda: display.stacking()[-1:] == [second_window.id], what='the second disc on top')
        harness.holds_for(lambda: first.running() and second.running(), 1.0, what='both discs open')

        # The first disc again, named as a desktop names it: its window comes forward.
        again = display.start(elsewhere, name=name,
                              args=['file://' + urllib.parse.quote(first_disc.path + '/')])
        assert again.wait_exit(timeout=30) == 0
        harness.wait_for(lambda: display.stacking()[-1:] == [first_window.id], timeout=5,
                         what='the first disc brought forward')
        assert first.running() and second.running()


def test_a_path_that_is_not_a_folder_is_refused_in_the_error_box():
    with harness.Display() as display:
        elsewhere = display.disc(files={'notes.txt': 'not a disc'})
        name = unique_name('refuse')
        notes = os.path.join(elsewhere.path, 'notes.txt')
        program = display.start(elsewhere, name=name, args=[notes])
        box = program.wait_window(name=name, timeout=30)
        text = display.copy_box_text(box)
        assert f'Cannot open "{notes}" as a disc: it is not a folder.' in text, text
        display.key('Return', window=box)
        assert program.wait_exit(timeout=10) == 2
        assert not [w for w in program.windows() if (w.width, w.height) == discs.OUTER]


def desktop_command(program_path):
    """The desktop entry's command as a menu starts it: no file, so its file field
    codes give nothing, and the program named by the entry is the one under test."""
    with open(os.path.join(harness.SOURCE_DIR, 'resources', 'tovrin.desktop')) as f:
        exec_line = next(line.split('=', 1)[1].strip() for line in f if line.startswith('Exec='))
    words = [w for w in shlex.split(exec_line) if w not in ('%f', '%F', '%u', '%U')]
    assert words[0] == 'tovrin', exec_line
    return words[1:]


def test_the_desktop_entry_without_a_disc_asks_for_one():
    with harness.Display(wm=True) as display:
        sample = display.sample_disc()
        elsewhere = display.disc()
        name = unique_name('chooser')
        program = display.start(elsewhere, name=name, args=desktop_command(None))
        chooser = program.wait_window(name='Choose a disc folder', timeout=30)
        display.activate(chooser)
        print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, 'folder-chooser.png')).path)
        # The location field takes the folder; the chooser's own button opens it.
        display.key('ctrl+l', window=chooser)
        display.type(sample.path + '/')
        harness.wait_for(lambda: chooser.exists() and display.active_window() == chooser.id, timeout=5,
                         what='the chooser active')
        display.key('Return')
        # The main window, or a box that tells what the program made of the choice.
        shown = harness.wait_for(lambda: [w for w in program.windows() if (w.width, w.height) == discs.OUTER
                                          or w.name == name], timeout=60, what='the main window or a box')[0]
        assert shown.name != name, f'a box after the choice: {display.copy_box_text(shown)!r}'
        shows_sample_disc(display, sample, program, 'chosen-disc.png')
        assert program.wait_window(name=disc_title(name, sample.path)).name == disc_title(name, sample.path)


if __name__ == '__main__':
    harness.main([test_a_disc_named_on_the_command_line_shows_as_if_the_program_stood_in_it,
                  test_two_discs_open_side_by_side_and_the_same_disc_comes_forward_once,
                  test_a_path_that_is_not_a_folder_is_refused_in_the_error_box,
                  test_the_desktop_entry_without_a_disc_asks_for_one])
