"""Real-window test of what a screen reader sees of the Windows program under Wine: a
client of the system's accessibility library (tests/gui/a11y_client.cpp, in a process
of its own) reads the client area's children: the buttons, the credit link and the
title by role and name at their boxes, the list and the page view as windows of their
own; it hears the list's selection; the buttons' default actions run the selected
entry, open a box without holding the reader's call, and close the program.

The unit tests of the client area's object that need a window system run here too, on
this test's display.

Usage: python3 wine_accessibility.py build-windows/tovrin.exe <source folder>, with
TOVRIN_TEST_MARKER, TOVRIN_TEST_A11Y_CLIENT and TOVRIN_TEST_UNIT naming the marker
program, the client and the unit tests built for Windows."""

import os
import shutil

import discs
import harness
from discs import BOXES, CLIENT
from wine_program import MainWindow, sample_skin

# The system's role numbers (oleacc.h).
ROLE_CLIENT, ROLE_LIST, ROLE_STATICTEXT, ROLE_PUSHBUTTON, ROLE_LINK = 10, 33, 41, 43, 30
ENTRY = 2  # the sample's third entry ("Say hello"), its file swapped for the marker program


def client_program():
    client = os.environ.get("TOVRIN_TEST_A11Y_CLIENT")
    assert client and os.path.exists(client), "TOVRIN_TEST_A11Y_CLIENT names the client program"
    return client


def ask(display, *args, timeout=60):
    """Runs the client with args; its exit code and its lines split into fields."""
    client = display.start_in_place(client_program(), args=args)
    code = client.wait_exit(timeout=timeout)
    return code, [line.split("\t") for line in client.output().splitlines() if line.strip()]


def read_tree(display):
    code, lines = ask(display, "tree")
    assert code == 0, f"the client read the window: {lines}"
    client = [list(map(int, fields[1:])) for fields in lines if fields[0] == "client"][0]
    items = [(int(f[1]), f[2], f[3], tuple(int(v) for v in f[4:8]), f[8]) for f in lines if f[0] == "item"]
    windows = [(f[1], int(f[2]), f[3]) for f in lines if f[0] == "window"]
    self = [f for f in lines if f[0] == "self"][0]
    return client, int(self[1]), items, windows


def test_reader_reads_the_client_area_hears_the_selection_and_runs_the_buttons():
    with harness.Display() as display:
        disc = display.sample_disc()
        shutil.copy2(os.environ["TOVRIN_TEST_MARKER"], os.path.join(disc.path, "tools", "marker.exe"))
        ini = os.path.join(disc.path, "Vq_Auto.ini")
        with open(ini) as f:
            text = f.read()
        disc.write("Vq_Auto.ini", text.replace("2=tools\\hello.htm", "2=tools\\marker.exe"))
        program = display.start(disc)
        main = MainWindow(program)
        main.find_client(sample_skin(disc)[1])

        (left, top, width, height), role, items, windows = read_tree(display)
        assert (width, height) == CLIENT and role == ROLE_CLIENT

        def screen(box):
            x, y, w, h = BOXES[box]
            return (left + x, top + y, w, h)
        # Reading order: rows from the top, then from the left.
        buttons = [(ROLE_PUSHBUTTON, "Minimize", "-", screen("min"), "Press"),
                   (ROLE_PUSHBUTTON, "Close", "-", screen("close"), "Press")]
        assert items[:2] == buttons, f"the window's buttons first: {items}"
        title = [i for i in items if i[0] == ROLE_STATICTEXT]
        assert [i[1] for i in title] == ["Tovrin Sample Disc"] and title[0][4] == "-", f"the title: {items}"
        link = [i for i in items if i[0] == ROLE_LINK]
        assert len(link) == 1 and link[0][1] == "Tovrin" and link[0][2].startswith("http") \
            and link[0][4] == "Jump", f"the link, its address as value: {items}"
        assert (ROLE_PUSHBUTTON, "Run", "-", screen("open"), "Press") in items, f"the run button: {items}"
        assert len(items) == 5, f"no picture without an action is exposed: {items}"
        # Wine's library describes a list box as a plain client area; Windows' as a list.
        lists = [w for w in windows if w[0] == "ListBox" and w[1] in (ROLE_LIST, ROLE_CLIENT)]
        assert [w[2] for w in lists] == ["Menu"], f"the list as the system's own, named: {windows}"
        assert len(windows) == 2, f"the page view as the system's own as well: {windows}"

        # A typed selection in the list is told to a listener outside the program.
        watcher = display.start_in_place(client_program(), args=("watch", str(ENTRY + 1), "60"))
        harness.wait_for(lambda: "watching" in watcher.output() or not watcher.running(), 60,
                         what="the listener ready")
        list_box = discs.LIST

        def list_focused():
            # A click below the entries gives the list the keyboard and selects nothing.
            if "\tfocus\t" in watcher.output():
                return True
            main.click(list_box[0] + list_box[2] // 2, list_box[1] + list_box[3] - 5)
            return False
        harness.wait_for(list_focused, 60, interval=1, what="the list focused")
        display.key("s")
        assert watcher.wait_exit(timeout=60) == 0, f"the selection heard: {watcher.output()}"

        ran = os.path.join(disc.path, "tools", "marker.exe.ran")
        code, lines = ask(display, "do", "Run")
        assert code == 0, f"the run button's action: {lines}"
        harness.wait_for(lambda: os.path.exists(ran), 60, what="the marker program's run")
        assert program.running(), "running an entry leaves the window open"

        # An action that opens a box: the reader's call returns while the box is up.
        os.remove(ini)
        code, lines = ask(display, "do", "Run")
        assert code == 0, f"the run button's action with the box: {lines}"
        box = harness.wait_for(lambda: [w for w in program.windows() if w.width < CLIENT[0] - 8], 60,
                               what="the notice box")[0]
        # Answered without the keyboard: where the X focus lies is Wine's affair.
        harness.wait_for(lambda: ask(display, "dismiss")[0] == 0, 60, what="the box answered")
        harness.wait_for(lambda: not [w for w in program.windows() if w.id == box.id], 60, what="the box closed")

        code, lines = ask(display, "do", "Close")
        assert code == 0, f"the close button's action: {lines}"
        assert program.wait_exit(timeout=60) == 0


def test_unit_tests_of_the_client_areas_object_on_a_display():
    unit = os.environ.get("TOVRIN_TEST_UNIT")
    assert unit and os.path.exists(unit), "TOVRIN_TEST_UNIT names the unit tests"
    with harness.Display() as display:
        tests = display.start_in_place(unit, args=("--gtest_filter=AccessibleClientArea*",))
        code = tests.wait_exit(timeout=300)
        output = tests.output()
        assert code == 0 and "[  PASSED  ]" in output and "SKIPPED" not in output, output


if __name__ == "__main__":
    harness.main([
        test_reader_reads_the_client_area_hears_the_selection_and_runs_the_buttons,
        test_unit_tests_of_the_client_areas_object_on_a_display,
    ])
