"""Real-window test harness: a private X server, a disc folder, the program, xdotool.

Python 3 standard library only; needs Xvfb, xdotool, ImageMagick `import` and, for
window-manager tests, openbox; xclip for the clipboard. Every test script gets the built executable and the
source folder as its two arguments (see tests/CMakeLists.txt).

    import harness

    with harness.Display(wm=True) as display:                 # Xvfb 1024x768x24 (+ openbox)
        disc = display.disc(ini=open(".../Vq_Auto.ini").read(), files={"page.htm": "<p>hi"})
        program = display.start(disc, name="Autorun")         # copies the exe in as "Autorun"
        other = display.start_in_place("/mnt/disc/autorun")    # a program already on a medium
        window = program.wait_window()                         # first visible window of the process
        display.click(window.x + 10, window.y + 10)
        display.key("Return")
        shot = display.screenshot("/tmp/a.png")                # also readable: shot.pixel(x, y)
        assert program.wait_exit(timeout=5) == 0

    home = display.private_home()   # later starts get their own $HOME, session bus and a
    home.opened()                   # default application that records what it opens

A Windows program (an executable whose name ends in ".exe") runs under Wine, in a
Wine prefix of its own beside the executable (made on first use), with Wine's HTML and
.NET engines switched off so that Wine never offers to download them. Its windows
are X windows like any other.

Everything started is stopped and every temporary folder removed when the `with`
block ends, also on failure (and when the display itself fails to come up).
A program of a sanitizer build that printed a sanitizer's report fails the test
then (SanitizerReport), whether or not the test looked at how it ended.
`harness.main(tests)` runs a list of test functions with a short report and the exit
code ctest expects.

Any window may vanish at any moment (a box closes, the program ends): a window looked
up that is gone raises WindowGone, Program.windows() leaves such windows out, and
wait_for treats WindowGone and other failed commands as "not yet" until its deadline.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from pixels import Shot

EXECUTABLE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
SOURCE_DIR = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
ARTIFACTS = os.environ.get("TOVRIN_GUI_ARTIFACTS", os.path.join(tempfile.gettempdir(), "tovrin-gui"))
WINE = EXECUTABLE is not None and EXECUTABLE.lower().endswith(".exe")
PROGRAM_NAME = "tovrin.exe" if WINE else "tovrin"


# What a sanitizer build of the program prints when it finds a fault (the line that ends
# every report of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer) or
# cannot look for one, whatever exit code it ended with.
SANITIZER_REPORT = re.compile(r"^(SUMMARY: \w*Sanitizer|==\d+==\w*Sanitizer has encountered a fatal error)",
                              re.MULTILINE)


# How long a program has to end on SIGTERM before it is killed: a sanitizer build (run
# with the options of tools/sanitizer/options.sh) looks for leaks on its way out.
STOP_SECONDS = 15 if "ASAN_OPTIONS" in os.environ else 3


# Every time-out of a wait is stretched by this factor: a wait ends as soon as its
# condition holds, so only a failing test waits longer, and a loaded machine (CI runs
# the real-window tests beside the unit tests; a sanitizer build is several times
# slower) does not turn a slow start into a failure. Periods that check that nothing
# happens (holds_for) are not stretched.
TIMEOUT_SCALE = float(os.environ.get("TOVRIN_GUI_TIMEOUT_SCALE", 4 if "ASAN_OPTIONS" in os.environ else 2))


class SanitizerReport(AssertionError):
    """A program printed a sanitizer's report: a fault in it, whatever the test saw."""


class WaitTimeout(AssertionError):
    pass


class CommandFailed(RuntimeError):
    """A helper command (xdotool, xprop, import...) ended with an error."""


class WindowGone(CommandFailed):
    """The window asked about no longer exists."""


# What a condition may meet while the windows it looks at come and go.
TRANSIENT = (CommandFailed, subprocess.CalledProcessError, subprocess.TimeoutExpired)


def wait_for(predicate, timeout=5.0, interval=0.05, what="condition"):
    """Polls predicate until it returns something true; returns that value. A
    predicate that fails with a transient error (a window gone, a command that failed
    or hung) counts as not true yet; the last such error is named on timeout."""
    deadline = time.monotonic() + timeout * TIMEOUT_SCALE
    last_error = None
    while True:
        try:
            value = predicate()
        except TRANSIENT as e:
            value, last_error = None, e
        if value:
            return value
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise WaitTimeout(f"timed out after {timeout * TIMEOUT_SCALE}s waiting for {what}{detail}")
        time.sleep(interval)


def holds_for(predicate, seconds, interval=0.05, what="condition"):
    """Checks that predicate stays true for the whole period: the way to see that
    something does not happen (a window not raised, a copy not ending). Fails at the
    first moment it is false."""
    deadline = time.monotonic() + seconds
    while True:
        if not predicate():
            raise AssertionError(f"no longer true: {what}")
        if time.monotonic() >= deadline:
            return
        time.sleep(interval)


def _program_interval(header, name):
    """A constant in milliseconds read from the program's source, in seconds: so the
    tests wait out the interval the program itself has."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", header)
    with open(path) as f:
        found = re.search(r"\b%s\s*=\s*(\d+)" % name, f.read())
    if not found:
        raise RuntimeError(f"no {name} in {path}")
    return int(found.group(1)) / 1000


# Intervals of the program's input handling that a test must let pass, and how far past
# one it waits so that the next key or press falls outside it. Waiting out an interval
# is waiting for time itself: there is no condition to poll.
TYPE_AHEAD_PAUSE = _program_interval("toolkit/TypeAhead.h", "kPauseMs")  # a pause this long starts a new prefix
# The program takes the window system's double-click time: GTK's default is 400 ms,
# Windows' (and Wine's) 500 ms.
DOUBLE_CLICK_TIME = 0.5
PAST_INTERVAL = 0.1


def let_type_ahead_lapse():
    """Returns once the list's type-ahead has forgotten the keys typed so far."""
    time.sleep(TYPE_AHEAD_PAUSE + PAST_INTERVAL)


def let_double_click_lapse():
    """Returns once the next press can no longer be the second of a double click."""
    time.sleep(DOUBLE_CLICK_TIME + PAST_INTERVAL)


class Window:
    """A top-level X window: id, title and geometry at the time it was looked at."""

    def __init__(self, display, wid):
        self.display = display
        self.id = str(wid)
        self.refresh()

    def refresh(self):
        """Looks at the window again; raises WindowGone when it no longer exists."""
        try:
            out = self.display.xdotool("getwindowgeometry", "--shell", self.id)
            name = self.display.xdotool("getwindowname", self.id)
        except CommandFailed as e:
            raise WindowGone(f"window {self.id} is gone: {e}") from None
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        self.x, self.y = int(values.get("X", 0)), int(values.get("Y", 0))
        self.width, self.height = int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))
        self.name = name.rstrip("\n")
        return self

    def exists(self):
        try:
            self.refresh()
            return True
        except WindowGone:
            return False

    def screen_position(self):
        """Where the window's own pixels start on the screen. Under a window manager
        that frames the window, xdotool's X and Y are off by the frame's offset in it."""
        out = self.display.run(["xwininfo", "-id", self.id], check=False)
        values = dict(line.strip().split(":", 1) for line in out.splitlines() if "Absolute upper-left" in line)
        if len(values) != 2:
            raise WindowGone(f"window {self.id} is gone")
        return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])

    def iconified(self):
        """True when the window is in the iconic state (minimised)."""
        out = self.display.run(["xprop", "-id", self.id, "WM_STATE"], check=False)
        return "Iconic" in out

    def __repr__(self):
        return f"Window({self.id} {self.name!r} {self.x},{self.y} {self.width}x{self.height})"


class Screenshot(Shot):
    """The whole screen as a PNG (for looking at) and as pixels (for asserting)."""

    def __init__(self, png_path, ppm_bytes):
        shot = Shot.parse(ppm_bytes)
        super().__init__(shot.width, shot.height, shot._data, ppm_bytes)
        self.path = png_path


class Disc:
    """A temporary disc folder: files beside which the program is copied."""

    def __init__(self, ini=None, files=None):
        self.path = tempfile.mkdtemp(prefix="tovrin-disc-")
        if ini is not None:
            self.write("Vq_Auto.ini", ini)
        for name, content in (files or {}).items():
            self.write(name, content)

    def write(self, name, content, mode=None):
        full = os.path.join(self.path, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(content.encode("utf-8") if isinstance(content, str) else content)
        if mode is not None:
            os.chmod(full, mode)
        return full

    def copy_tree(self, source):
        """Copies a folder's contents in (for example examples/disc)."""
        shutil.copytree(source, self.path, dirs_exist_ok=True)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Home:
    """A private home folder for the programs a display starts, with a desktop whose
    default application for documents, web and mail addresses is a script that records
    what it was asked to open (one address a line) and the environment it got,
    outside the home."""

    MIME_TYPES = ("text/plain", "text/html", "x-scheme-handler/http", "x-scheme-handler/https",
                  "x-scheme-handler/mailto")

    def __init__(self, tmp):
        self.path = os.path.join(tmp, "home")
        self.record = os.path.join(tmp, "opened.txt")
        self.environment_record = os.path.join(tmp, "opened-environment")
        applications = os.path.join(self.path, ".local", "share", "applications")
        config = os.path.join(self.path, ".config")
        os.makedirs(applications)
        os.makedirs(config)
        opener = os.path.join(tmp, "record-open.sh")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nenv -0 > "%s"\nprintf "%%s\\n" "$1" >> "%s"\n'
                    % (self.environment_record, self.record))
        os.chmod(opener, 0o755)
        with open(os.path.join(applications, "tovrin-test-opener.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=%s;\n"
                    % (opener, ";".join(self.MIME_TYPES)))
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n"
                    + "".join(f"{t}=tovrin-test-opener.desktop\n" for t in self.MIME_TYPES))
        self.env = {"HOME": self.path, "BROWSER": opener,
                    "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(self.path, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(self.path, ".cache"),
                    "XDG_STATE_HOME": os.path.join(self.path, ".local", "state")}

    def opened(self):
        """What the default application was asked to open so far, in order."""
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            return f.read().split()

    def opened_environment(self):
        """The environment the default application got at its latest start."""
        return read_environment(self.environment_record)

    def newer_than(self, stamp):
        """Everything in the home changed after the stamp file was."""
        since = os.stat(stamp).st_mtime_ns
        found = []
        for folder, dirs, files in os.walk(self.path):
            for name in dirs + files:
                full = os.path.join(folder, name)
                if os.lstat(full).st_mtime_ns > since:
                    found.append(full)
        return found


def read_environment(path):
    """An environment written by `env -0`, as a dict."""
    with open(path, "rb") as f:
        entries = f.read().decode("utf-8", "replace").split("\0")
    return dict(entry.split("=", 1) for entry in entries if "=" in entry)


class Program:
    """One started copy of the program."""

    def __init__(self, display, path, process):
        self.display = display
        self.path = path
        self.process = process

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def windows(self):
        """The process's visible top-level windows (GTK sets _NET_WM_PID); those that
        vanish while being looked at are left out."""
        out = self.display.xdotool("search", "--onlyvisible", "--pid", str(self.pid), check=False)
        found = []
        for wid in out.split():
            try:
                found.append(Window(self.display, wid))
            except WindowGone:
                continue
        return found

    def wait_window(self, name=None, timeout=10.0):
        """The first visible window of this process (with this title, when given)."""
        def find():
            for w in self.windows():
                if name is None or w.name == name:
                    return w
            return None
        return wait_for(find, timeout, what=f"a window of {os.path.basename(self.path)}")

    def wait_exit(self, timeout=5.0):
        """The exit code; fails when the process is still running after timeout."""
        try:
            return self.process.wait(timeout=timeout * TIMEOUT_SCALE)
        except subprocess.TimeoutExpired:
            raise WaitTimeout(f"{self.path} still running after {timeout * TIMEOUT_SCALE}s")

    def output(self):
        """Standard output and error so far (only complete once it has ended)."""
        return self.display.read_log(self)

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Display:
    """A private Xvfb (1024x768x24) with an optional openbox; a context manager."""

    def __init__(self, wm=False, size="1024x768x24"):
        self.wm = wm
        self.size = size
        self.xvfb = None
        self.wm_process = None
        self.helpers = []  # further processes that live as long as the display
        self.name = None
        self.programs = []
        self.discs = []
        self.tmp = tempfile.mkdtemp(prefix="tovrin-x-")
        self.env = None

    # -- lifetime --------------------------------------------------------------------

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        read_fd, write_fd = os.pipe()
        # -displayfd lets the server pick a free display and tell us which.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as f:
            # A server that neither starts nor fails would leave the read waiting for ever.
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n"):
                if not select.select([f], [], [], max(0.0, deadline - time.monotonic()))[0]:
                    raise RuntimeError("Xvfb did not report its display within 30s")
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, DISPLAY=self.name, GDK_BACKEND="x11", NO_AT_BRIDGE="1",
                        XDG_RUNTIME_DIR=runtime, GTK_A11Y="none")
        self.env.pop("WAYLAND_DISPLAY", None)
        self._start_session_bus()
        if WINE:
            self._start_wine()
        if self.wm:
            self.wm_process = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                     self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                     10, what="openbox")
        return self

    def _start_wine(self):
        prefix = os.environ.get("TOVRIN_GUI_WINEPREFIX",
                                os.path.join(os.path.dirname(EXECUTABLE), "wineprefix-gui"))
        self.env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            os.makedirs(prefix, exist_ok=True)
            subprocess.run(["wine", "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600)
        # Wine's server and desktop process start now, before any timed wait.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

    def _stop_wine(self):
        if self.env and "WINEPREFIX" in self.env:
            try:
                subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=30)
            except (OSError, subprocess.TimeoutExpired) as e:
                print(f"could not stop the Wine server: {e}", file=sys.stderr)

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        for p in self.programs:
            try:
                p.stop()
            except Exception as e:   # keep cleaning up; report what failed
                print(f"could not stop {p.path}: {e}", file=sys.stderr)
        self._stop_wine()
        for proc in (*self.helpers, self.wm_process, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        reports = []
        for p in self.programs:
            output = self.read_log(p)
            if SANITIZER_REPORT.search(output):
                reports.append(f"{p.path}:\n{output}")
            p.log.close()
        for d in self.discs:
            d.remove()
        shutil.rmtree(self.tmp, ignore_errors=True)
        if reports:
            raise SanitizerReport("a sanitizer reported a fault in the program\n" + "\n".join(reports))

    # -- commands --------------------------------------------------------------------

    def run(self, args, check=True, timeout=20):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise CommandFailed(f"{args} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args, check=True):
        return self.run(["xdotool", *args], check=check)

    def _start_session_bus(self):
        """A session bus of the display's own, as a desktop has one, ended with it.
        Without one, the first program to ask would have dbus-launch start a bus
        that outlives the display."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.helpers.append(bus)
        if not select.select([bus.stdout], [], [], 30)[0]:
            raise RuntimeError("dbus-daemon did not report its address within 30s")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def private_home(self):
        """Gives every program started from now on a home folder of its own (Home)."""
        home = Home(self.tmp)
        self.env.update(home.env)
        return home

    def disc(self, ini=None, files=None):
        """A temporary disc folder, removed with the display."""
        disc = Disc(ini, files)
        self.discs.append(disc)
        return disc

    def sample_disc(self):
        """A temporary copy of the bundled sample disc (examples/disc)."""
        disc = self.disc()
        disc.copy_tree(os.path.join(SOURCE_DIR, "examples", "disc"))
        return disc

    def start(self, disc, name=None, executable=None, folder=None, env=None, args=(), prefix=()):
        """Copies the executable into the disc (or a sub-folder) as `name` and starts it
        there with `args`. `env` changes the display's environment for this start (None
        removes a name); `prefix` is a command that runs the program in its own process,
        as prlimit does.

        Standard output and error go to a log that program.output() reads."""
        if disc not in self.discs:
            self.discs.append(disc)
        where = os.path.join(disc.path, folder) if folder else disc.path
        os.makedirs(where, exist_ok=True)
        name = name or PROGRAM_NAME
        if WINE and not name.lower().endswith(".exe"):
            name += ".exe"   # the title ends at the first full stop: the same title
        path = os.path.join(where, name)
        if not os.path.exists(path):
            shutil.copy2(executable or EXECUTABLE, path)
        return self.start_in_place(path, env, args, prefix)

    def start_in_place(self, path, env=None, args=(), prefix=()):
        """Starts a program that already lies on its medium (a mounted disc image, say)
        in its own folder with `args`, copying nothing; the folder is left as it is."""
        where = os.path.dirname(path)
        log = open(os.path.join(self.tmp, f"log-{len(self.programs)}.txt"), "w+b")
        environment = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        command = [*prefix, *(["wine", path] if WINE else [path]), *args]
        process = subprocess.Popen(command, cwd=where, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
        program = Program(self, path, process)
        program.log = log
        self.programs.append(program)
        return program

    def read_log(self, program):
        program.log.flush()
        program.log.seek(0)
        return program.log.read().decode("utf-8", "replace")

    # -- input -----------------------------------------------------------------------

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        # `mousemove --sync` waits for the pointer to move, forever when it is there already.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        self.xdotool("click", "--repeat", str(repeat), "--delay", "80", str(button))

    def drag(self, x0, y0, x1, y1, button=1, steps=10, until=None, timeout=5.0):
        """Presses at the start, moves to the end in steps and releases. With `until`,
        the button stays down at the end until that condition holds (or the timeout
        passes): a window manager takes a drag over only once it has read the program's
        request, which on a busy machine can come after the last motion, so the end is
        pointed at again (one pixel aside and back) while waiting."""
        self.move(x0, y0)
        self.xdotool("mousedown", str(button))
        try:
            for i in range(1, steps + 1):
                self.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
                time.sleep(0.02)
            if until is not None:
                aside = x1 + 1 if x1 + 1 < int(self.size.split("x")[0]) else x1 - 1

                def reached():
                    if until():
                        return True
                    self.move(aside, y1)
                    self.move(x1, y1)
                    return False
                try:
                    wait_for(reached, timeout=timeout, interval=0.1, what="the drag's result")
                except WaitTimeout:
                    pass  # the caller's own check names what it got
        finally:
            self.xdotool("mouseup", str(button))

    def key(self, *keys, window=None):
        args = ["key"] + (["--window", window.id] if window else []) + list(keys)
        self.xdotool(*args)

    def type(self, text):
        self.xdotool("type", "--delay", "50", text)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window.id, check=False)

    def focus(self, window):
        """Gives a window the keyboard focus directly (activate needs a window manager)."""
        self.xdotool("windowfocus", window.id, check=False)

    # -- looking ---------------------------------------------------------------------

    def screenshot(self, png_path=None):
        """Saves the screen as PNG (under ARTIFACTS unless a path is given) and
        returns it with its pixels."""
        png_path = png_path or os.path.join(ARTIFACTS, f"shot-{int(time.time() * 1000)}.png")
        shot = Shot.take(self.name)
        shot.save(png_path)
        return Screenshot(png_path, shot._ppm)

    def copy_box_text(self, box, timeout=10.0):
        """The text a message box puts on the clipboard on Ctrl+C. The box takes the
        keys only once it is mapped and active, so the keys go again until the text is there."""
        def attempt():
            self.activate(box)
            self.key("ctrl+c")
            try:
                return wait_for(self.clipboard, timeout=0.5, what="the clipboard")
            except WaitTimeout:
                return None
        return wait_for(attempt, timeout, interval=0.1, what="the box's text on the clipboard")

    def clipboard(self):
        """The text on the clipboard (message boxes put theirs there on Ctrl+C)."""
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False, timeout=5)

    def active_window(self):
        out = self.xdotool("getactivewindow", check=False).strip()
        return out or None

    def stacking(self):
        """Client window ids from bottom to top (needs the window manager)."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        if "#" not in out:
            return []
        return [str(int(w.strip(), 16)) for w in out.split("#", 1)[1].split(",") if w.strip()]


def main(tests):
    """Runs test functions in order; prints a line for each; exits 1 on any failure."""
    if not EXECUTABLE or not os.path.exists(EXECUTABLE):
        print("usage: test_x.py <executable> <source folder>")
        sys.exit(2)
    # A run stopped from outside (ctest's time limit) still leaves the `with` blocks,
    # so the X server, the window manager and Wine's processes end with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    failed = 0
    for test in tests:
        started = time.monotonic()
        try:
            test()
            print(f"PASS {test.__name__} ({time.monotonic() - started:.1f}s)")
        except Exception:
            failed += 1
            print(f"FAIL {test.__name__}")
            traceback.print_exc()
    sys.exit(1 if failed else 0)
