"""Details of the main window and its boxes on a real window system: the credit link
lights up when the pointer arrives without moving over it, Backspace in an empty
list shows the page of key "-1", the frame, the list's edge and its selected entry
take the system colours, the boxes are plain dialogs, and a box closed over the page
view leaves nothing of itself behind."""

import os

import discs
import harness
from discs import FRAME, LIST, PAGE_VIEW
from pixels import Shot, close
from test_cursors import cursor_name

GREEN, BLUE = (0, 160, 80), (40, 40, 200)
FACE, LIGHT, WHITE = (236, 233, 216), (241, 239, 226), (255, 255, 255)
SHADOW, DARK = (172, 168, 153), (113, 111, 100)
SELECTION, SELECTION_TEXT = (49, 106, 197), (255, 255, 255)
LINK = (580, 468, 46, 12)  # the credit link's box; the client area ends at row 479
WINDOW_AT = (193, 140)     # centred on 1024 x 768 without a window manager
MWM_MOVE, MWM_CLOSE = 0x4, 0x20                                    # functions
MWM_RESIZE_HANDLE, MWM_MINIMIZE, MWM_MAXIMIZE = 0x4, 0x20, 0x40    # decorations


def write_disc(display, entries=(), links=(), ini_extra=None):
    disc = display.disc()
    discs.write_page(disc, 'start.htm', GREEN)
    discs.write_page(disc, 'other.htm', BLUE)
    discs.write_bmp(disc, 'open.bmp', discs.Image(105, 30, (40, 180, 80)))
    sections = discs.plain_sections(list_back='clWhite', list_colour='clBlack', list_size=10)
    sections.update({'img': [('open', 'open.bmp')], 'start': [('start', 'start.htm')],
                     'menu': [(str(i), e) for i, e in enumerate(entries)], 'links': list(links)})
    discs.write_ini(disc, sections)
    return disc


def client_to_screen(window, x, y):
    window.refresh()
    return window.x + FRAME + x, window.y + FRAME + y


def link_colours(shot, window):
    """How many pixels of the link's caption are blue and how many are dark."""
    left, top = client_to_screen(window, LINK[0], LINK[1])
    pixels = [p for row in shot.region(left, top, LINK[2], 479 - LINK[1]) for p in row]
    blue = sum(1 for r, g, b in pixels if b > 150 and r < 100 and g < 100)
    dark = sum(1 for r, g, b in pixels if b < 100 and r < 100 and g < 100)
    return blue, dark


def page_is(window, display, colour):
    left, top, width, height = PAGE_VIEW
    shot = Shot.take(display.name)
    x, y = client_to_screen(window, left + width // 2, top + height - 20)
    return close(shot.pixel(x, y), colour, 3)


def test_credit_link_lights_up_when_the_pointer_arrives_without_moving():
    with harness.Display() as display:
        disc = write_disc(display, entries=['Alpha', 'Beta'])
        link_x, link_y = WINDOW_AT[0] + FRAME + LINK[0] + 20, WINDOW_AT[1] + FRAME + LINK[1] + 5
        display.move(link_x, link_y)                       # the window appears under a still pointer
        program = discs.start(display, disc)
        window = discs.main_window(program)
        assert (window.x, window.y) == WINDOW_AT, window
        harness.wait_for(lambda: link_colours(Shot.take(display.name), window)[0] > 5, timeout=30,
                         what='the link in its link colour under the pointer at start')
        assert cursor_name(display.name) == 'pointer'

        list_x, list_y = client_to_screen(window, LIST[0] + 60, LIST[1] + 200)
        display.move(list_x, list_y)                       # onto the list: the link goes back to black
        harness.wait_for(lambda: (lambda b, d: b == 0 and d > 5)(*link_colours(Shot.take(display.name), window)),
                         timeout=10, what='the link in black once the pointer left it')
        display.move(link_x, link_y)                       # straight from the list onto the link
        shot = harness.wait_for(lambda: (lambda s: s if link_colours(s, window)[0] > 5 else None)(
            display.screenshot(os.path.join(harness.ARTIFACTS, 'link-entered.png'))),
            timeout=10, what='the link in its link colour after coming from the list')
        print('screenshot:', shot.path)
        assert harness.wait_for(lambda: cursor_name(display.name) == 'pointer', timeout=5, what='the hand cursor')


def test_backspace_in_an_empty_list_shows_the_page_of_minus_one():
    with harness.Display() as display:
        disc = write_disc(display, links=[('-1', 'other.htm')])
        program = discs.start(display, disc)
        window = discs.main_window(program)
        harness.wait_for(lambda: page_is(window, display, GREEN), timeout=60, what='the start page')
        display.click(*client_to_screen(window, LIST[0] + 60, LIST[1] + 100))   # the list takes the focus
        harness.wait_for(lambda: page_is(window, display, GREEN), timeout=5, what='the start page after the click')
        display.key('BackSpace')
        harness.wait_for(lambda: page_is(window, display, BLUE), timeout=30, what='the page of key -1')
        print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, 'empty-list-backspace.png')).path)


def test_frame_list_edge_and_selection_take_the_system_colours():
    with harness.Display() as display:
        disc = write_disc(display, entries=['Alpha', 'Beta'])
        program = discs.start(display, disc)
        window = discs.main_window(program)
        left, top = client_to_screen(window, LIST[0], LIST[1])
        display.click(left + 60, top + 2 + 7)              # the first entry
        row_y = top + 2 + 7

        def selected(shot):
            return sum(1 for x in range(left + 4, left + 160) if shot.pixel(x, row_y) == SELECTION) > 100

        shot = harness.wait_for(lambda: (lambda s: s if selected(s) else None)(
            display.screenshot(os.path.join(harness.ARTIFACTS, 'system-colours.png'))),
            timeout=30, what='the first entry in the selection colour')
        print('screenshot:', shot.path)
        text = [shot.pixel(x, y) for x in range(left + 4, left + 60) for y in range(row_y - 5, row_y + 5)]
        assert SELECTION_TEXT in text, 'the selected entry is written in the selection text colour'
        right, bottom = left + LIST[2] - 1, top + LIST[3] - 1
        edge = {
            'outer top-left': (shot.pixel(left, top + 100), SHADOW),
            'inner top-left': (shot.pixel(left + 1, top + 100), DARK),
            'outer bottom-right': (shot.pixel(left + 100, bottom), WHITE),
            'inner bottom-right': (shot.pixel(left + 100, bottom - 1), LIGHT),
        }
        wrong = {k: v for k, v in edge.items() if v[0] != v[1]}
        assert not wrong, f'list edge (got, expected): {wrong}'
        assert shot.pixel(right, top + 100) == WHITE

        display.click(*client_to_screen(window, 300, 450))  # the focus leaves the list
        harness.wait_for(lambda: selected(Shot.take(display.name)), timeout=5,
                         what='the selection colour without the focus too')
        frame = shot.pixel(window.x + 2, window.y + 200)
        assert frame == FACE, f'frame face {frame}'


def box_actions(display, box):
    out = display.run(['xprop', '-id', box.id, '_NET_WM_ALLOWED_ACTIONS'], check=False)
    return out if '_NET_WM_ACTION_' in out else None


def notice_box_over_the_page(display):
    """Starts the program, deletes its menu file and presses the run button: the
    notice box comes up over the page view. Returns the main window and the box."""
    disc = write_disc(display, entries=['Alpha'])
    program = discs.start(display, disc)
    window = discs.main_window(program)
    harness.wait_for(lambda: page_is(window, display, GREEN), timeout=60, what='the start page')
    os.remove(os.path.join(disc.path, 'Vq_Auto.ini'))
    left, top, width, height = discs.BOXES['open']
    display.click(*client_to_screen(window, left + width // 2, top + height // 2))
    box = harness.wait_for(lambda: [w for w in program.windows() if w.width < 600], timeout=30,
                           what='the notice box')[0]
    return program, window, box


def test_boxes_are_plain_dialogs():
    with harness.Display(wm=True) as display:
        program, window, box = notice_box_over_the_page(display)
        # What the box asks of any window manager: move and close it, nothing more, and
        # a frame without minimise and maximise buttons or resize handles.
        hints = harness.wait_for(lambda: (lambda h: h if '=' in h else None)(
            display.run(['xprop', '-id', box.id, '_MOTIF_WM_HINTS'], check=False)), timeout=10, what='the hints')
        flags, functions, decorations = (int(v, 16) for v in hints.split('=')[1].split(',')[:3])
        assert flags & 3 == 3 and functions == MWM_MOVE | MWM_CLOSE, hints
        assert decorations & (MWM_RESIZE_HANDLE | MWM_MINIMIZE | MWM_MAXIMIZE) == 0, hints
        # What this window manager grants (it keeps minimising for every dialog).
        actions = harness.wait_for(lambda: box_actions(display, box), timeout=10, what="the box's allowed actions")
        for action in ('CLOSE', 'MOVE'):
            assert f'_NET_WM_ACTION_{action}' in actions, actions
        for action in ('MAXIMIZE_HORZ', 'MAXIMIZE_VERT', 'RESIZE'):
            assert f'_NET_WM_ACTION_{action}' not in actions, actions
        print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, 'plain-notice-box.png')).path)
        assert program.running()


def test_a_box_closed_over_the_page_view_leaves_no_trace():
    # Without a window manager nothing keeps a copy of what lay under the box.
    with harness.Display() as display:
        program, window, box = notice_box_over_the_page(display)
        box.refresh()
        covered = (box.x, box.y, box.width, box.height)

        def closed():
            if box.exists():
                display.xdotool('windowfocus', box.id, check=False)
                display.key('Return')
                return not box.exists()
            return True

        harness.wait_for(closed, timeout=20, interval=0.5, what='the box to close on Enter')
        view_left, view_top = client_to_screen(window, PAGE_VIEW[0], PAGE_VIEW[1])
        xs = range(max(covered[0], view_left) + 2, min(covered[0] + covered[2], view_left + PAGE_VIEW[2]) - 2, 4)
        ys = range(max(covered[1], view_top) + 2, min(covered[1] + covered[3], view_top + PAGE_VIEW[3]) - 2, 4)
        assert xs and ys, f'the box {covered} lay over the page view'

        def clean():
            shot = display.screenshot(os.path.join(harness.ARTIFACTS, 'after-notice-box.png'))
            return all(close(shot.pixel(x, y), GREEN, 3) for x in xs for y in ys)

        harness.wait_for(clean, timeout=10, what='the page view without a trace of the box')
        assert program.running()


if __name__ == '__main__':
    harness.main([
        test_credit_link_lights_up_when_the_pointer_arrives_without_moving,
        test_backspace_in_an_empty_list_shows_the_page_of_minus_one,
        test_frame_list_edge_and_selection_take_the_system_colours,
        test_boxes_are_plain_dialogs,
        test_a_box_closed_over_the_page_view_leaves_no_trace,
    ])
