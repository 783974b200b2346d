"""Real-window test of what a screen reader sees: on a session bus with the
accessibility bus, the program's window carries its title, the drawn buttons, the
credit link and the title label are there by role and name at their boxes, the menu
list reads its entries and tells of a new selection, the page's document is reachable,
and the buttons' actions run the selected entry and close the program."""

import configparser
import os
import re
import sys

import a11y_bus
import discs
import harness
from discs import BOXES, FRAME

a11y_bus.use_system_python()

SKIPPED = 77          # ctest's SKIP_RETURN_CODE for the real-window tests
ENTRIES = ['Welcome', 'Read me', 'Say hello', 'About this disc']
HELLO = 2             # an entry with a file
shared = {}


def sample_disc_with_marker(display):
    """The sample disc, the file of its entry HELLO swapped for a script that leaves a
    marker (an executable file is started directly)."""
    disc = display.sample_disc()
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(os.path.join(disc.path, 'Vq_Auto.ini'))
    marker = os.path.join(disc.path, 'ran.txt')
    discs.write_script(disc, ini['files'][str(HELLO)], discs.marker_script(marker))
    return disc, marker


def runs(marker):
    if not os.path.exists(marker):
        return 0
    with open(marker) as f:
        return len(f.read().splitlines())


def screen_box(window, box):
    left, top, width, height = box
    return (window.x + FRAME + left, window.y + FRAME + top, width, height)


def extents(node, Atspi):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return (r.x, r.y, r.width, r.height)


def test_screen_reader_reads_the_window_and_runs_and_closes_it_through_actions():
    display, bus = shared['display'], shared['bus']
    Atspi, Role = bus.Atspi, bus.Atspi.Role
    disc, marker = sample_disc_with_marker(display)
    program = discs.start(display, disc)
    title = os.path.basename(program.path)          # lower case already: the title is the same
    window = discs.main_window(program)
    app = bus.wait_application(title)

    bus.wait_find(app, Role.FRAME, title)
    for name, box in (('Run', 'open'), ('Close', 'close'), ('Minimize', 'min')):
        button = bus.wait_find(app, Role.PUSH_BUTTON, name)
        assert extents(button, Atspi) == screen_box(window, BOXES[box]), f'{name} at its box'
        assert button.get_n_actions() == 1, f'{name} has one action'
    link = bus.wait_find(app, Role.LINK, 'Tovrin')
    assert link.get_description().startswith('http'), f'the link tells its address: {link.get_description()!r}'
    bus.wait_find(app, Role.LABEL, 'Tovrin Sample Disc')
    drawn = bus.names(bus.having(app, Role.PUSH_BUTTON) + bus.having(app, Role.LINK) + bus.having(app, Role.LABEL))
    assert sorted(drawn) == sorted(['Minimize', 'Close', 'Run', 'Tovrin', 'Tovrin Sample Disc']), \
        f'no picture without an action is exposed: {drawn}'

    table = bus.wait_find(app, Role.TABLE, 'Menu')
    cells = lambda: bus.having(table, Role.TABLE_CELL)
    harness.wait_for(lambda: bus.names(cells()) == ENTRIES, 10, what='the four entries')
    bus.wait_find(app, Role.DOCUMENT_WEB, timeout=60)

    # A click on an entry is told as a selection, and the selection can be read.
    heard = []
    listener = Atspi.EventListener.new(lambda e: heard.append((e.type, e.source.get_name(), e.detail1)))
    listener.register('object:state-changed:selected')
    cell = cells()[HELLO]
    x, y, w, h = extents(cell, Atspi)
    display.click(x + w // 2, y + h // 2)
    bus.pump_until(lambda: ('object:state-changed:selected', ENTRIES[HELLO], 1) in heard, 10,
                   what=f'the selection of {ENTRIES[HELLO]!r} told')
    listener.deregister('object:state-changed:selected')
    assert table.get_n_selected_children() == 1 and table.get_selected_child(0).get_name() == ENTRIES[HELLO]

    bus.find(app, Role.PUSH_BUTTON, 'Run').do_action(0)
    harness.wait_for(lambda: runs(marker) == 1, 10, what='the entry run by the Run action')
    assert program.running(), 'running an entry leaves the window open'
    bus.find(app, Role.PUSH_BUTTON, 'Close').do_action(0)
    assert program.wait_exit(10) == 0


def test_hidden_buttons_are_not_exposed():
    display, bus = shared['display'], shared['bus']
    Role = bus.Atspi.Role
    disc = display.sample_disc()
    ini = os.path.join(disc.path, 'Vq_Auto.ini')
    with open(ini) as f:
        text = f.read()
    with open(ini, 'w') as f:
        f.write(re.sub(r'(?m)^(min|open)=.*$', r'\1=', text))
    program = discs.start(display, disc)
    app = bus.wait_application(os.path.basename(program.path))
    discs.main_window(program)
    bus.wait_find(app, Role.PUSH_BUTTON, 'Close')
    bus.wait_find(app, Role.LABEL, 'Tovrin Sample Disc')   # the set-up got past both values
    buttons = bus.names(bus.having(app, Role.PUSH_BUTTON))
    assert buttons == ['Close'], f'only the close button is left: {buttons}'
    program.stop()


if __name__ == '__main__':
    try:
        with harness.Display() as display, a11y_bus.AccessibilityBus(display) as bus:
            shared.update(display=display, bus=bus)
            harness.main([
                test_screen_reader_reads_the_window_and_runs_and_closes_it_through_actions,
                test_hidden_buttons_are_not_exposed,
            ])
    except a11y_bus.BusUnavailable as e:
        print(f'SKIP: no accessibility bus: {e}')
        sys.exit(SKIPPED)
