#!/usr/bin/env python3
"""Start-up of the Windows program against the bare Win32 window, both under Wine and Xvfb.

Usage: wine_start.py PROGRAM_EXE FLOOR_EXE SAMPLE_DISC WORK_FOLDER
Both are built the same way (tools/build-windows.sh). Each round starts the program on
the sample disc and the floor window of the same client size, one after the other (the
order alternating), and reads the first-frame line each writes to its TOVRIN_BENCH_TRACE
file. The stamp there is the system time, which Wine takes from the same clock as
Python's time.time(), so "process start" is the moment just before exec of `wine`. A
persistent Wine server in a private prefix (beside the Windows build: wineprefix-bench)
is started first, so neither pays for starting it, as a program on Windows would not.
Then the second start: the program started again while a first copy runs, from exec to
its exit (it hands over), against the floor window that paints once and ends.
Prints "section|label|ours|floor|unit" lines of medians. Python 3 standard library only.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from live import read_trace, start_xvfb

ROUNDS = int(os.environ.get("TOVRIN_BENCH_ROUNDS", "9"))
TIMEOUT = 120.0


def windows_path(path):
    """Wine's Z: drive is the Linux root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start(command, env, cwd, trace):
    return subprocess.Popen(["wine"] + command, env=dict(env, TOVRIN_BENCH_TRACE=windows_path(trace)), cwd=cwd,
                            start_new_session=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def end(process, trace):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
    if os.path.exists(trace):
        os.unlink(trace)


def wait_first_frame(process, command, trace):
    deadline = time.monotonic() + TIMEOUT
    while "first-frame" not in read_trace(trace):
        if process.poll() is not None:
            raise RuntimeError(f"{command[0]} ended before its first frame")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{command[0]}: no first frame within {TIMEOUT} s")
        time.sleep(0.002)
    return read_trace(trace)


class Run:
    """One start of one Windows program, until its first frame; then it is ended."""

    def __init__(self, command, env, cwd):
        self.trace = tempfile.mktemp(prefix="tovrin-wine-trace-")
        self.started = time.time_ns() // 1000
        process = start(command, env, cwd, self.trace)
        try:
            self.moments = wait_first_frame(process, command, self.trace)
        finally:
            end(process, self.trace)

    def since_start_ms(self):
        return (self.moments["first-frame"][0] - self.started) / 1000.0

    def cpu_ms(self):
        return self.moments["first-frame"][3] / 1000.0


class SecondStart:
    """One start of a Windows program to its exit, after `first` (when given) has been
    started and has shown its first frame; the first is ended after it."""

    def __init__(self, command, env, cwd, first=None):
        first_trace = tempfile.mktemp(prefix="tovrin-wine-trace-")
        self.trace = tempfile.mktemp(prefix="tovrin-wine-trace-")
        running = start(first, env, cwd, first_trace) if first else None
        try:
            if running:
                wait_first_frame(running, first, first_trace)
                # The first copy settles: its page view is made after its first frame.
                settled = time.monotonic() + 10
                while "page-view" not in read_trace(first_trace) and time.monotonic() < settled:
                    time.sleep(0.01)
            started = time.monotonic()
            process = start(command, env, cwd, self.trace)
            try:
                code = process.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                end(process, self.trace)
                raise RuntimeError(f"{command[0]}: still running after {TIMEOUT} s")
            self.exit_ms = (time.monotonic() - started) * 1000.0
            if code != 0:
                raise RuntimeError(f"{command[0]} ended with {code}")
            self.moments = read_trace(self.trace)
            if os.path.exists(self.trace):
                os.unlink(self.trace)
        finally:
            if running:
                end(running, first_trace)


def wait_for_windows_gone(env):
    """A killed program's window and single-instance mutex go with its process in the
    Wine server; a start that follows too soon would find them and hand over."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        listing = subprocess.run(["wine", "tasklist"], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True, errors="replace").stdout.lower()
        if "tovrin.exe" not in listing and "tovrin_floor.exe" not in listing:
            return
        time.sleep(0.05)


def main():
    program, floor, sample, work = (os.path.abspath(a) for a in sys.argv[1:5])
    disc = os.path.join(work, "wine-disc")
    shutil.rmtree(disc, ignore_errors=True)
    shutil.copytree(sample, disc)
    shutil.copy(program, os.path.join(disc, "tovrin.exe"))
    prefix = os.environ.get("TOVRIN_BENCH_WINEPREFIX", os.path.join(os.path.dirname(program), "wineprefix-bench"))
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("TOVRIN_BENCH_TRACE", None)
    quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            os.makedirs(prefix, exist_ok=True)
            subprocess.run(["wine", "wineboot", "-i"], timeout=600, **quiet)
            # A new prefix keeps working for seconds after wineboot returns (its services,
            # menus and font cache): starts measured meanwhile take many times as long.
            subprocess.run(["wineserver", "-w"], timeout=600, **quiet)
        subprocess.run(["wineserver", "-p"], timeout=60, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], timeout=300, **quiet)

        ours_command = [os.path.join(disc, "tovrin.exe")]
        # A first start of each warms the file cache and tells the floor the size to show.
        probe = Run(ours_command, env, disc)
        wait_for_windows_gone(env)
        _, width, height, _ = probe.moments["first-frame"]
        commands = {"ours": ours_command, "floor": [floor, str(width), str(height)]}
        Run(commands["floor"], env, disc)
        runs = {who: [] for who in commands}
        for n in range(ROUNDS):
            for who in (["ours", "floor"] if n % 2 == 0 else ["floor", "ours"]):
                runs[who].append(Run(commands[who], env, disc))
                wait_for_windows_gone(env)
            print(f"wine: round {n + 1}/{ROUNDS}", file=sys.stderr)

        def row(label, pick, unit):
            ours = statistics.median(pick(r) for r in runs["ours"])
            base = statistics.median(pick(r) for r in runs["floor"])
            print(f"wine start|{label}|{ours:.2f}|{base:.2f}|{unit}")

        row("process start to first frame", Run.since_start_ms, "ms")
        row("CPU time to first frame", Run.cpu_ms, "ms")
        print(f"wine start|size of the executable|{os.path.getsize(program) / 1024:.2f}|"
              f"{os.path.getsize(floor) / 1024:.2f}|KB")

        # A second copy of the program hands over to the first and ends; the floor
        # window paints once and ends.
        seconds = {"ours": [], "floor": []}
        for n in range(ROUNDS):
            for who in (["ours", "floor"] if n % 2 == 0 else ["floor", "ours"]):
                if who == "ours":
                    seconds[who].append(SecondStart(ours_command, env, disc, first=ours_command))
                else:
                    seconds[who].append(SecondStart(commands["floor"] + ["once"], env, disc))
                wait_for_windows_gone(env)
            print(f"wine: second start round {n + 1}/{ROUNDS}", file=sys.stderr)
        ours = statistics.median(r.exit_ms for r in seconds["ours"])
        base = statistics.median(r.exit_ms for r in seconds["floor"])
        print(f"wine second start|exec to exit, handing over to a running copy|{ours:.2f}|{base:.2f}|ms")
        made = any("page-view" in r.moments for r in seconds["ours"])
        print(f"check|a second start under Wine hands over without making the page view|{'no' if made else 'yes'}")
    finally:
        subprocess.run(["wineserver", "-k"], timeout=60, **quiet)
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
