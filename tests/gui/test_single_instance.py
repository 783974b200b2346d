"""One instance per application title, in a real window system: a later copy brings
the earlier one forward (restoring it when minimised) and ends with exit code 0;
titles differing in case run side by side; of twenty simultaneous starts one stays;
the earlier instance listens to nobody but its own user and its one request; a marker
place another user took does not keep the program from starting, and it says so."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import harness
import other_user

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


# How long the earlier instance may take to come forward once asked: its loop may be
# busy starting the page view on a loaded machine. A bound, not a pause.
COME_FORWARD = 10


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
        harness.wait_for(lambda: on_top(display, window), timeout=COME_FORWARD, what="the first instance raised")
        assert first.running()


def test_second_copy_restores_the_minimised_first():
    with harness.Display(wm=True) as display:
        first, window = start_with_window(display, "AUTORUN")
        display.xdotool("windowminimize", "--sync", window.id)
        harness.wait_for(window.iconified, what="the first minimised")
        second = display.start(display.sample_disc(), name="AUTORUN")
        assert ends_with_0(second)
        harness.wait_for(lambda: not window.iconified(), timeout=COME_FORWARD, what="the first restored")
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


def marker_socket(display, title):
    """The path of the earlier instance's socket in the private runtime folder."""
    return os.path.join(display.env["XDG_RUNTIME_DIR"], f"tovrin-instance.{display.name}.{title}.socket")


def send(name, payload, user=None, hold=0.0):
    """Talks to the socket `name` from a separate process (as `user`)."""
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
        name = marker_socket(display, "Guarded")
        assert os.path.exists(name), name

        talkers = [send(name, b"COME FORWARD\n"), send(name, b"come forwarD\n" * 100),
                   send(name, b"come", hold=3.0),                 # half a request, then nothing
                   send(name, b"", hold=3.0)]                     # one that says nothing
        if os.geteuid() == 0:
            talkers.append(send(name, b"come forward\n", user=65534))   # another user: cannot even reach it
        harness.holds_for(lambda: not on_top(display, window), 1.0,
                          what="not raised by a request other than the exact one, or from another user")

        # The silent peer still holds its connection: the loop is not blocked by it.
        second = display.start(display.sample_disc(), name="Guarded")
        assert ends_with_0(second)
        harness.wait_for(lambda: on_top(display, window), timeout=COME_FORWARD, what="the first instance raised")
        for t in talkers:
            t.wait(timeout=10)
        assert first.running()


def test_every_spelling_of_the_display_names_the_same_display():
    with harness.Display(wm=True) as display:
        first = display.start(display.sample_disc(), name="Screen", env={"DISPLAY": display.name + ".0"})
        window = first.wait_window(name="Screen")
        cover(display, window)
        number = display.name[1:]
        for same in (display.name, "unix" + display.name, ":0" + number, "unix/" + display.name):
            later = display.start(display.disc(ini=INI), name="Screen", env={"DISPLAY": same})
            assert ends_with_0(later), same
        harness.wait_for(lambda: on_top(display, window), timeout=COME_FORWARD, what="the first instance raised")
        assert first.running()


def test_a_start_during_the_first_ones_notice_box_raises_the_box_not_the_window():
    with harness.Display(wm=True) as display:
        first = display.start(display.disc(), name="Early")   # no Vq_Auto.ini: the notice box
        box = first.wait_window(name="Early")
        cover(display, box)
        later = display.start(display.disc(), name="Early")
        assert ends_with_0(later)
        harness.wait_for(lambda: on_top(display, box), timeout=COME_FORWARD, what="the box raised")
        # A search that meets a window going away may come back empty: what counts is
        # that no window but the box is ever shown.
        harness.holds_for(lambda: all(w.id == box.id for w in first.windows()), 1.0,
                          what="the box alone shown, the main window not yet")
        display.activate(box)
        display.key("Return")
        main = harness.wait_for(lambda: [w for w in first.windows() if w.width == 637], what="the main window")[0]
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, "after_box_centred.png"))
        print("screenshot:", shot.path)
        assert (main.x, main.y) == (193, 140), f"not centred: {main}"


# Run as another user: holds every name the old marker had for both titles, finds the
# owner's private folder closed, and takes the fall-back folder in a shared temporary
# folder first, with a held lock and a listening socket of the new marker's names (and
# in another, puts a file where the fall-back folder would be).
SQUATTER = r"""
import fcntl, json, os, socket, sys, time
plan = json.loads(sys.argv[1])
held = []
for name in plan["abstract"]:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind("\0" + name)
    s.listen(1)
    held.append(s)
for path in plan["private"]:
    try:
        open(path, "w")
        print("created " + path, flush=True)
        sys.exit(1)
    except OSError:
        pass
for path in plan["files"]:
    open(path, "w").close()
os.mkdir(plan["trap"])
os.chmod(plan["trap"], 0o777)
for stem in plan["stems"]:
    lock = open(os.path.join(plan["trap"], stem + ".lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(os.path.join(plan["trap"], stem + ".socket"))
    s.listen(16)
    held += [lock, s]
print("ready", flush=True)
time.sleep(600)
"""

# Run as another user: asks through every socket it is given; says what it reached.
KNOCKER = r"""
import json, socket, sys
reached = []
for path in json.loads(sys.argv[1]):
    try:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        s.sendall(b"come forward\n")
        reached.append(path)
    except OSError:
        pass
print("reached " + json.dumps(reached), flush=True)
"""


UNGUARDED = "tovrin: running without the one-instance guard: "


def says_unguarded(program, because):
    """The program said on standard error, in one line, that it runs without the guard."""
    return any(line == UNGUARDED + "no private folder: " + because for line in program.output().splitlines())


def test_another_user_cannot_stop_the_program_or_bring_it_forward():
    reason = other_user.available()
    if reason:
        print(f"SKIP test_another_user_cannot_stop_the_program_or_bring_it_forward: {reason}")
        return
    shared = tempfile.mkdtemp(prefix="tovrin-shared-")
    other_shared = tempfile.mkdtemp(prefix="tovrin-shared-")
    for folder in (shared, other_shared):
        os.chmod(folder, 0o1777)
    try:
        with harness.Display(wm=True) as display, other_user.OtherUser() as user:
            runtime = display.env["XDG_RUNTIME_DIR"]
            stem = lambda title: f"tovrin-instance.{display.name}.{title}"
            old = [f"tovrin-instance.{os.geteuid()}.{d}.{t}" for d in (display.name, display.name + ".0")
                   for t in ("Private", "Shared")]
            trap = os.path.join(shared, f"tovrin-{os.geteuid()}")
            planted_file = os.path.join(other_shared, f"tovrin-{os.geteuid()}")
            user.run(SQUATTER, json.dumps({
                "abstract": old,
                "private": [os.path.join(runtime, stem("Private") + ext) for ext in (".lock", ".socket")],
                "files": [planted_file],
                "trap": trap,
                "stems": [stem("Shared")],
            }))
            # With the private runtime folder; and without one, where the fall-back
            # folder is the other user's, or the other user's file.
            private, window = start_with_window(display, "Private")
            unguarded = []
            for title, tmp, because in (("Shared", shared, f"{trap} belongs to user {user.uid}, not to this one"),
                                        ("Planted", other_shared, f"{planted_file}: Not a directory")):
                program = display.start(display.sample_disc(), name=title, env={"XDG_RUNTIME_DIR": None, "TMPDIR": tmp})
                program.wait_window(name=title)
                harness.wait_for(lambda: says_unguarded(program, because), what=f"{title} saying it runs unguarded")
                unguarded.append(program)
            assert UNGUARDED not in private.output(), private.output()
            cover(display, window)
            reached = user.run(KNOCKER, json.dumps([marker_socket(display, "Private"),
                                                    os.path.join(trap, stem("Shared") + ".socket")]))
            assert marker_socket(display, "Private") not in reached, reached
            harness.holds_for(lambda: not on_top(display, window) and private.running()
                              and all(p.running() for p in unguarded),
                              1.5, what="all running, none brought forward by the other user")
    finally:
        shutil.rmtree(shared, ignore_errors=True)
        shutil.rmtree(other_shared, ignore_errors=True)


if __name__ == "__main__":
    harness.main([
        test_second_copy_raises_the_first_and_ends,
        test_second_copy_restores_the_minimised_first,
        test_titles_differing_in_case_run_side_by_side,
        test_twenty_simultaneous_copies_leave_exactly_one,
        test_earlier_instance_heeds_only_its_own_user_and_its_one_request,
        test_every_spelling_of_the_display_names_the_same_display,
        test_a_start_during_the_first_ones_notice_box_raises_the_box_not_the_window,
        test_another_user_cannot_stop_the_program_or_bring_it_forward,
    ])
