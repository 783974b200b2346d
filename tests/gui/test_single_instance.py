"""One instance per application title, in a real window system: a later copy brings
the earlier one forward (restoring it when minimised) and ends with exit code 0;
titles differing in case run side by side; of twenty simultaneous starts one stays;
the earlier instance listens to nobody but its own user and its one request."""

import os
import socket
import subprocess
import sys
import time

import harness

INI = "[menu]\n"   # a disc whose set-up stops at once: light enough for twenty copies


def start_with_window(display, name):
    """Starts the program on a copy of the sample disc; returns it and its main window."""
    program = display.start(display.sample_disc(), name=name)
    window = program.wait_window(name=harness_title(name))
    return program, window


def harness_title(file_name):
    stem = file_name.split(".")[0]
    return stem[:1] + stem[1:].lower()


def ends_with_0(program):
    """A later copy ends by itself with exit code 0. How fast (well under a second on an
    idle machine) is printed, not asserted: the machine is shared."""
    started = time.monotonic()
    code = program.wait_exit(timeout=15)
    print(f"  later copy ended after {time.monotonic() - started:.2f}s")
    return code == 0


def on_top(display, window):
    stack = display.stacking()
    return bool(stack) and stack[-1] == window.id


def cover(display, window):
    """Starts another program whose window lies over `window`; returns it."""
    other, other_window = start_with_window(display, "Cover")
    harness.wait_for(lambda: on_top(display, other_window), what="the cover on top")
    assert not on_top(display, window)
    return other


def test_second_copy_raises_the_first_and_ends():
    with harness.Display(wm=True) as display:
        first, window = start_with_window(display, "AUTORUN")
        cover(display, window)
        # From another folder, without a configuration file: its notice closes by itself.
        second = display.start(display.disc(), name="AUTORUN")
        assert ends_with_0(second)
        harness.wait_for(lambda: on_top(display, window), timeout=3, what="the first instance raised")
        assert first.running()


def test_second_copy_restores_the_minimised_first():
    with harness.Display(wm=True) as display:
        first, window = start_with_window(display, "AUTORUN")
        display.xdotool("windowminimize", "--sync", window.id)
        harness.wait_for(window.iconified, what="the first minimised")
        second = display.start(display.sample_disc(), name="AUTORUN")
        assert ends_with_0(second)
        harness.wait_for(lambda: not window.iconified(), timeout=3, what="the first restored")
        assert first.running()


def test_titles_differing_in_case_run_side_by_side():
    with harness.Display(wm=True) as display:
        disc = display.sample_disc()
        upper = display.start(disc, name="Setup")
        lower = display.start(disc, name="setup")
        upper.wait_window(name="Setup")
        lower.wait_window(name="setup")
        harness.holds_for(lambda: upper.running() and lower.running(), 1.0, what="both copies running")


def test_twenty_simultaneous_copies_leave_exactly_one():
    with harness.Display() as display:
        discs = [display.disc(ini=INI) for _ in range(20)]
        for disc in discs:
            harness.shutil.copy2(harness.EXECUTABLE, os.path.join(disc.path, "Menu"))
        programs = [display.start(disc, name="Menu") for disc in discs]
        # Twenty page views starting at once take long on a busy machine: the time is
        # generous, the count is what is checked.
        harness.wait_for(lambda: sum(p.running() for p in programs) == 1, timeout=180,
                         what="nineteen copies ending")
        assert sorted(p.process.returncode for p in programs if not p.running()) == [0] * 19
        survivor = next(p for p in programs if p.running())
        survivor.wait_window(name="Menu")


def send(name, payload, user=None, hold=0.0):
    """Talks to the abstract socket `name` from a separate process (as `user`)."""
    code = (
        "import socket, sys, time\n"
        "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
        f"s.connect({name!r})\n"
        f"s.sendall({payload!r})\n"
        f"time.sleep({hold})\n"
    )
    # Another user may not reach this interpreter's folder: take the system's then.
    python = "/usr/bin/python3" if user is not None else sys.executable
    return subprocess.Popen([python, "-c", code], user=user,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def test_earlier_instance_heeds_only_its_own_user_and_its_one_request():
    with harness.Display(wm=True) as display:
        first, window = start_with_window(display, "Guarded")
        cover(display, window)
        name = f"\0tovrin-instance.{os.geteuid()}.{display.name}.Guarded"

        talkers = [send(name, b"COME FORWARD\n"), send(name, b"come forwarD\n" * 100),
                   send(name, b"come", hold=3.0),                 # half a request, then nothing
                   send(name, b"", hold=3.0)]                     # one that says nothing
        if os.geteuid() == 0:
            talkers.append(send(name, b"come forward\n", user=65534))   # another user
        harness.holds_for(lambda: not on_top(display, window), 1.0,
                          what="not raised by a request other than the exact one, or from another user")

        # The silent peer still holds its connection: the loop is not blocked by it.
        second = display.start(display.sample_disc(), name="Guarded")
        assert ends_with_0(second)
        harness.wait_for(lambda: on_top(display, window), timeout=3, what="the first instance raised")
        for t in talkers:
            t.wait(timeout=10)
        assert first.running()


if __name__ == "__main__":
    harness.main([
        test_second_copy_raises_the_first_and_ends,
        test_second_copy_restores_the_minimised_first,
        test_titles_differing_in_case_run_side_by_side,
        test_twenty_simultaneous_copies_leave_exactly_one,
        test_earlier_instance_heeds_only_its_own_user_and_its_one_request,
    ])
