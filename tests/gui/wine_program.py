"""Real-window tests of the Windows program (tovrin.exe) under Wine and Xvfb: the sample
disc's skin, an entry click, the run button starting a program, one instance per title
(also for titles the object namespace uses as names of its own),
the missing-file notice, the close button and dragging. Wine has no HTML engine here,
so the page view stays empty and page contents are not looked at.

Usage: python3 wine_program.py build-windows/tovrin.exe <source folder>, with
TOVRIN_TEST_MARKER naming the marker program (tests/gui/marker.cpp) built for Windows."""

import configparser
import os
import shutil

import discs
import harness
from discs import BOXES, CLIENT, LIST
from pixels import Shot, close
from test_sample_disc import expected_window

MISSING = "Configuration file do`s not present"
# Colour channels may differ by this much from the composed skin: GDI draws the skin's
# pictures unscaled and opaque, so in practice they match exactly.
TOLERANCE = 2
# Left out of the comparison: the native list and page view, and the texts, whose fonts
# differ between systems (the sample's title at 112, 34; the credit link).
SKIPPED = [LIST, discs.PAGE_VIEW, (108, 30, 340, 44), (575, 464, 54, 16)]


class MainWindow:
    """The program's main window: its X window and where its client area starts.

    Wine leaves the system's sizing frame out of the X window (it asks the window
    manager for one) and a window manager may add its own, so the client area is found
    on the screen: the offset at which the skin's pictures show exactly."""

    def __init__(self, program, timeout=120):
        self.program = program
        self.display = program.display
        self.window = harness.wait_for(
            lambda: [w for w in program.windows() if w.width >= CLIENT[0] - 8 and w.height >= CLIENT[1] - 8],
            timeout=timeout, what="the main window")[0]
        self.offset = None

    def find_client(self, expected, timeout=60):
        """Waits until the skin shows; fixes the client area's offset in the X window."""
        samples = [(x, y) for y in range(2, CLIENT[1] - 2, 23) for x in range(2, CLIENT[0] - 2, 31)
                   if expected[y][x] is not None and not any(discs.inside(r, x, y) for r in SKIPPED)]

        def fits():
            shot = Shot.take(self.display.name)
            x, y = self.window.screen_position()
            for dy in range(-6, 7):
                for dx in range(-6, 7):
                    ox, oy = x + dx, y + dy
                    if all(close(shot.pixel(ox + x, oy + y), expected[y][x], TOLERANCE) for x, y in samples):
                        return (dx, dy)
            return None
        self.offset = harness.wait_for(fits, timeout=timeout, interval=0.5, what="the skin on the screen")
        return self.offset

    @property
    def origin(self):
        x, y = self.window.screen_position()
        dx, dy = self.offset or (0, 0)
        return x + dx, y + dy

    def click(self, x, y, repeat=1):
        ox, oy = self.origin
        self.display.click(ox + x, oy + y, repeat=repeat)

    def click_box(self, name):
        left, top, width, height = BOXES[name]
        self.click(left + width // 2, top + height // 2)


def sample_skin(disc):
    """The composed client area of the sample disc's skin (None where not composed)."""
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(os.path.join(disc.path, "Vq_Auto.ini"))
    values = {k: discs.disc_path(disc, v) for k, v in ini["img"].items() if v}
    return ini, expected_window(disc.path, values)


def sample_program(display, name="tovrin.exe"):
    """The program on the sample disc, its main window and the window's client area found."""
    disc = display.sample_disc()
    program = display.start(disc, name=name)
    main = MainWindow(program)
    main.find_client(sample_skin(disc)[1])
    return disc, program, main


def test_sample_disc_window_matches_the_composed_skin():
    with harness.Display() as display:
        disc = display.sample_disc()
        program = display.start(disc)
        main = MainWindow(program)
        ini, expected = sample_skin(disc)
        main.find_client(expected)
        skipped = SKIPPED

        def matching():
            shot = Shot.take(display.name)
            ox, oy = main.origin
            wrong = [(x, y, shot.pixel(ox + x, oy + y), expected[y][x])
                     for y in range(CLIENT[1]) for x in range(CLIENT[0])
                     if expected[y][x] is not None and not any(discs.inside(r, x, y) for r in skipped)
                     and not close(shot.pixel(ox + x, oy + y), expected[y][x], TOLERANCE)]
            matching.last = (shot, wrong)
            return not wrong
        try:
            harness.wait_for(matching, timeout=60, interval=0.5, what="the skin drawn")
        finally:
            shot, wrong = matching.last
            print("screenshot:", shot.save(os.path.join(harness.ARTIFACTS, "wine-sample-disc.png")))
        assert not wrong, f"{len(wrong)} pixels differ from the composed skin, such as {wrong[:8]}"

        # The list shows the four entries in the menu file's colours.
        ox, oy = main.origin
        lx, ly, lw, lh = LIST
        back = (0x12, 0x18, 0x2A)
        assert close(shot.pixel(ox + lx + lw // 2, oy + ly + lh - 10), back, TOLERANCE), "list background"
        bands = shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, back)
        assert len(bands) == 4, f"four entries in the menu list, found {bands}"


def test_entry_click_selects_it_and_the_run_button_starts_its_program():
    marker = os.environ.get("TOVRIN_TEST_MARKER")
    assert marker and os.path.exists(marker), "TOVRIN_TEST_MARKER names the marker program"
    with harness.Display() as display:
        disc = display.sample_disc()
        shutil.copy2(marker, os.path.join(disc.path, "tools", "marker.exe"))
        ini = os.path.join(disc.path, "Vq_Auto.ini")
        with open(ini) as f:
            text = f.read().replace("2=tools\\hello.htm", "2=tools\\marker.exe")
        disc.write("Vq_Auto.ini", text)
        program = display.start(disc)
        main = MainWindow(program)
        main.find_client(sample_skin(disc)[1])
        lx, ly, lw, lh = LIST
        back = (0x12, 0x18, 0x2A)

        def entry_rows():
            shot = Shot.take(display.name)
            ox, oy = main.origin
            return shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, back)
        rows = harness.wait_for(lambda: len(entry_rows()) == 4 and entry_rows(), timeout=60, what="four entries")
        ox, oy = main.origin
        third = (rows[2][0] + rows[2][1]) // 2 - oy
        main.click(lx + lw // 2, third)

        def selected():
            shot = Shot.take(display.name)
            ox, oy = main.origin
            # The selected row is filled with the system's highlight across the list.
            return not close(shot.pixel(ox + lx + lw - 30, oy + third), back, 8)
        harness.wait_for(selected, timeout=20, what="the third entry selected")
        print("screenshot:", display.screenshot(os.path.join(harness.ARTIFACTS, "wine-entry-selected.png")).path)

        ran = os.path.join(disc.path, "tools", "marker.exe.ran")
        main.click_box("open")

        def runs():
            if not os.path.exists(ran):
                return 0
            with open(ran) as f:
                return f.read().count("ran")
        harness.wait_for(runs, timeout=60, what="the marker program's run")
        assert runs() == 1, "one click, one run"
        assert program.running()


def test_second_start_ends_with_0_and_the_first_comes_forward():
    # Openbox gives the window a title bar: Wine asks for a border with a resize handle
    # for the sizing frame, and openbox reads a handle as "fully decorated".
    with harness.Display(wm=True) as display:
        disc, first, main = sample_program(display, name="AUTORUN.exe")
        display.xdotool("windowminimize", main.window.id, check=False)
        harness.wait_for(lambda: not main.window.exists() or main.window.iconified()
                         or not [w for w in first.windows() if w.id == main.window.id],
                         timeout=30, what="the first instance minimised")
        # From another folder, without a configuration file: its notice closes by itself.
        second = display.start(display.disc(), name="AUTORUN.exe")
        assert second.wait_exit(timeout=120) == 0
        harness.wait_for(lambda: [w for w in first.windows() if w.id == main.window.id]
                         and not main.window.iconified() and display.stacking()[-1:] == [main.window.id],
                         timeout=30, what="the first instance restored, on top")
        main.find_client(sample_skin(disc)[1], timeout=30)
        print("screenshot:", display.screenshot(os.path.join(harness.ARTIFACTS, "wine-first-forward.png")).path)
        assert first.running()


def test_names_the_object_namespace_uses_start_one_instance_each():
    # "Global", "Local" and "Session" are the names of the object namespace's own links:
    # each program so named starts, beside the others, and still hands a second copy over.
    with harness.Display() as display:
        disc = display.sample_disc()
        programs = [display.start(disc, name=name + ".exe") for name in ("Global", "Local", "Session")]
        for program in programs:
            MainWindow(program)
        second = display.start(display.disc(), name="Session.exe")
        assert second.wait_exit(timeout=120) == 0
        assert all(p.running() for p in programs)


def test_notice_box_without_configuration_then_main_window():
    with harness.Display() as display:
        program = display.start(display.disc(), name="AUTORUN.exe")
        box = harness.wait_for(lambda: [w for w in program.windows() if w.name == "Autorun"
                                        and w.width < CLIENT[0] - 8],
                               timeout=120, what="the notice box")[0]
        print("screenshot:", display.screenshot(os.path.join(harness.ARTIFACTS, "wine-notice-box.png")).path)

        def box_shown():
            return any(w.id == box.id for w in program.windows())

        # The box shows before it takes keys (Wine gives it the focus a moment after
        # mapping it; on a loaded machine, seconds later): it is given the focus and
        # Return is pressed, again until the box is gone.
        def press_return():
            if not box_shown():
                return True
            display.focus(box)
            display.key("Return")
            try:
                return harness.wait_for(lambda: not box_shown(), timeout=3, interval=0.1, what="the box closed")
            except harness.WaitTimeout:
                return False
        harness.wait_for(press_return, timeout=60, interval=0.1, what="the notice box closed by Return")
        harness.wait_for(lambda: MainWindow(program, timeout=2), timeout=60, what="the main window after the box")
        assert program.running()


def test_close_button_ends_with_exit_code_0():
    with harness.Display() as display:
        _, program, main = sample_program(display)
        main.click_box("close")
        assert program.wait_exit(timeout=60) == 0


def test_dragging_the_top_strip_moves_the_window_exactly():
    with harness.Display() as display:
        disc, program, main = sample_program(display)
        for delta in ((37, 23), (-61, 14)):
            before = main.origin
            ox, oy = before
            display.drag(ox + 450, oy + 70, ox + 450 + delta[0], oy + 70 + delta[1])
            expected = (before[0] + delta[0], before[1] + delta[1])
            harness.wait_for(lambda: main.origin == expected, timeout=30,
                             what=f"the window moved by {delta} from {before}")
        print("screenshot:", display.screenshot(os.path.join(harness.ARTIFACTS, "wine-after-drag.png")).path)
        # The skin moved with the window, whole, and sits where it sat in it.
        offset = main.offset
        assert main.find_client(sample_skin(disc)[1], timeout=30) == offset, "the skin moved within the window"


if __name__ == "__main__":
    harness.main([
        test_sample_disc_window_matches_the_composed_skin,
        test_close_button_ends_with_exit_code_0,
        test_entry_click_selects_it_and_the_run_button_starts_its_program,
        test_dragging_the_top_strip_moves_the_window_exactly,
        test_second_start_ends_with_0_and_the_first_comes_forward,
        test_names_the_object_namespace_uses_start_one_instance_each,
        test_notice_box_without_configuration_then_main_window,
    ])
