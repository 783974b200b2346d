"""The menu list as the window system shows it: it starts with nothing selected and
selects nothing by itself when it gets the keyboard focus; navigation keys and the
mouse select and show the entry's page; no key runs or drops the selection."""

import os

import harness

LIST_BACK = (255, 255, 255)  # "menu font" back below
ROW_HEIGHT = 15  # the cell of bold Arial 10 pt (13 px) at 96 dpi
START, FIRST, SECOND, THIRD = (200, 0, 0), (0, 160, 0), (0, 0, 200), (200, 160, 0)


def page(rgb):
    return "<html><body style='margin:0;background:rgb(%d,%d,%d)'></body></html>" % rgb


INI = """[cd title]
text=List test
color=clBlack
name=Arial
size=12
top=30
left=100
[menu font]
back=clWhite
color=clBlack
name=Arial
size=10
[start]
start=start.htm
[menu]
a=Alpha
b=Beta
c=Gamma
[links]
0=p0.htm
1=p1.htm
2=p2.htm
[files]
0=run.sh
1=run.sh
2=run.sh
"""


class Main:
    def __init__(self, display, window):
        self.display, self.window = display, window
        self.list_x, self.list_y = window.x + 4 + 90, window.y + 4 + 90   # client (90, 90)
        self.page_at = (window.x + 4 + 304 + 160, window.y + 4 + 90 + 200)

    def shot(self):
        return self.display.screenshot(os.path.join(harness.ARTIFACTS, "menu-list.png"))

    def row_band_background_share(self, shot, row):
        # The share of list-background pixels in the middle of a row.
        y = self.row_y(row)
        xs = range(self.list_x + 4, self.list_x + 170)
        return sum(shot.pixel(x, y) == LIST_BACK for x in xs) / len(xs)

    def row_y(self, row):
        return self.list_y + 2 + row * ROW_HEIGHT + ROW_HEIGHT // 2

    def selected_rows(self, shot):
        return [row for row in range(3) if self.row_band_background_share(shot, row) < 0.3]

    def wait_page(self, rgb, what):
        return harness.wait_for(lambda: (lambda s: s if s.pixel(*self.page_at) == rgb else None)(self.shot()),
                                timeout=30, what=what)


def test_focus_selects_nothing_keys_and_mouse_select_and_no_key_runs():
    with harness.Display(wm=True) as display:
        files = {"start.htm": page(START), "p0.htm": page(FIRST), "p1.htm": page(SECOND), "p2.htm": page(THIRD)}
        disc = display.disc(ini=INI, files=files)
        marker = os.path.join(disc.path, "ran")
        disc.write("run.sh", "#!/bin/sh\ntouch '%s'\n" % marker, mode=0o755)
        program = display.start(disc, name="listcheck")
        window = harness.wait_for(lambda: [w for w in program.windows() if w.width >= 600], timeout=60,
                                  what="the main window")[0]
        main = Main(display, window)
        shot = main.wait_page(START, "the start page")
        assert main.selected_rows(shot) == [], "a row is selected at start"
        display.activate(window)

        # Tab round the window until the list shows its focus ring: nothing gets selected.
        baseline = shot
        focused = False
        first_row = [(x, y) for x in range(main.list_x + 2, main.list_x + 172)
                     for y in range(main.list_y + 2, main.list_y + 2 + ROW_HEIGHT)]

        def ring_shown():
            shot = main.shot()
            assert main.selected_rows(shot) == [], "the focus selected a row"
            assert shot.pixel(*main.page_at) == START, "the page changed on the focus"
            return any(shot.pixel(*p) != baseline.pixel(*p) for p in first_row)

        for _ in range(6):
            display.key("Tab")
            try:
                focused = harness.wait_for(ring_shown, timeout=1.5, what="the list's focus ring")
                break
            except harness.WaitTimeout:
                continue
        assert focused, "the list never got the keyboard focus"

        display.key("Down")                      # nothing selected: the first entry
        shot = main.wait_page(FIRST, "the first entry's page")
        assert main.selected_rows(shot) == [0]
        display.key("Down")
        shot = main.wait_page(SECOND, "the second entry's page")
        assert main.selected_rows(shot) == [1]

        # Enter, Space and Ctrl+Space neither run the entry nor drop its selection.
        display.key("Return", "space", "ctrl+space", "KP_Enter")
        harness.holds_for(lambda: (lambda shot: main.selected_rows(shot) == [1] and
                                   shot.pixel(*main.page_at) == SECOND)(main.shot()), 1.0,
                          what="the second entry selected and its page shown")
        assert not os.path.exists(marker), "a key ran the entry"

        display.click(main.list_x + 40, main.row_y(2))  # the third entry
        shot = main.wait_page(THIRD, "the clicked entry's page")
        assert main.selected_rows(shot) == [2]
        harness.let_double_click_lapse()         # the click below is not the second of a double click
        display.xdotool("keydown", "ctrl")
        display.click(main.list_x + 40, main.row_y(2))  # Ctrl+click keeps it
        display.xdotool("keyup", "ctrl")
        harness.holds_for(lambda: main.selected_rows(main.shot()) == [2], 0.5, what="the third entry still selected")
        assert not os.path.exists(marker)
        assert program.running()


if __name__ == "__main__":
    harness.main([test_focus_selects_nothing_keys_and_mouse_select_and_no_key_runs])
