#!/usr/bin/env python3
"""What disc files that once cost without bound cost now, under Xvfb: a metafile of 40
and one of 200 pattern brushes of 4096 x 4096 run-length pixels (5.9 and 29.5 MB), and
a sparse menu file of 4 GB. Each is measured from the process's start to its error box
(the picture or the menu file fails while the window is set up): the time, the CPU
time and the peak resident memory of the process at that moment.

The floor: the same start on the sample disc whose logo picture is missing, which
shows its open error at the same point of the set-up without reading anything.

Usage: bounded_files.py PROGRAM SAMPLE_DISC WORK_FOLDER
Prints "bounded|label|ours|floor|unit" lines of medians (TOVRIN_BENCH_BOUNDED_ROUNDS,
default 5). Python 3 standard library only.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from live import start_xvfb

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from imagefiles import pattern_brush_bomb  # noqa: E402

ROUNDS = int(os.environ.get("TOVRIN_BENCH_BOUNDED_ROUNDS", "5"))
TIMEOUT = 120.0
MAIN_WINDOW = (637, 488)


def make_disc(sample, work, name, logo=None, logo_bytes=None, menu_size=None):
    disc = os.path.join(work, name)
    shutil.rmtree(disc, ignore_errors=True)
    shutil.copytree(sample, disc)
    menu = os.path.join(disc, "Vq_Auto.ini")
    if logo:
        with open(menu) as f:
            text = f.read().replace("logo=skin\\logo.bmp", f"logo=skin\\{logo}", 1)
        with open(menu, "w") as f:
            f.write(text)
    if logo_bytes:
        with open(os.path.join(disc, "skin", logo), "wb") as f:
            f.write(logo_bytes)
    if menu_size:
        os.truncate(menu, menu_size)
    return disc


def box_of(env, pid):
    """A visible window of the process that is not the main window, if any."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    for wid in out.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        size = dict(line.split("=", 1) for line in geometry.split())
        if "WIDTH" in size and (int(size["WIDTH"]), int(size["HEIGHT"])) != MAIN_WINDOW:
            return wid
    return None


def process_cost(pid):
    """CPU milliseconds and peak resident megabytes of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu_ms = (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")
    peak_kb = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak_kb = int(line.split()[1])
    return cpu_ms, peak_kb / 1024


def start_to_box(env, disc):
    """Milliseconds from the start to the box, CPU milliseconds and peak MB by then."""
    program = os.path.join(disc, "tovrin")
    started = time.monotonic()
    process = subprocess.Popen([program], cwd=disc, env=env, start_new_session=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not box_of(env, process.pid):
            if process.poll() is not None or time.monotonic() - started > TIMEOUT:
                raise RuntimeError(f"no box from {disc} (exit code {process.poll()})")
            time.sleep(0.005)
        took = (time.monotonic() - started) * 1000
        cpu_ms, peak_mb = process_cost(process.pid)
        return took, cpu_ms, peak_mb
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def main():
    program, sample, work = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(work, exist_ok=True)
    discs = {
        "floor": make_disc(sample, work, "bounded-floor", logo="missing.bmp"),
        "40-brush metafile (5.9 MB)": make_disc(sample, work, "bounded-40", "brushes.emf", pattern_brush_bomb(40)),
        "200-brush metafile (29.5 MB)": make_disc(sample, work, "bounded-200", "brushes.emf",
                                                  pattern_brush_bomb(200)),
        "sparse 4 GB menu file": make_disc(sample, work, "bounded-sparse", menu_size=4 << 30),
    }
    for disc in discs.values():
        shutil.copy(program, os.path.join(disc, "tovrin"))
    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="tovrin-bench-runtime-")
    env = dict(os.environ, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1", XDG_RUNTIME_DIR=runtime,
               GTK_A11Y="none")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        results = {name: [] for name in discs}
        start_to_box(env, discs["floor"])  # warms the file cache
        for _ in range(ROUNDS):
            for name, disc in discs.items():  # interleaved, so a change of load touches all alike
                results[name].append(start_to_box(env, disc))
        floor = [statistics.median(values) for values in zip(*results["floor"])]
        for name, runs in results.items():
            if name == "floor":
                continue
            took, cpu, peak = (statistics.median(values) for values in zip(*runs))
            print(f"bounded|{name}: start to its box|{took:.1f}|{floor[0]:.1f}|ms")
            print(f"bounded|{name}: CPU time to its box|{cpu:.1f}|{floor[1]:.1f}|ms")
            print(f"bounded|{name}: peak resident at its box|{peak:.1f}|{floor[2]:.1f}|MB")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
        for disc in discs.values():
            shutil.rmtree(disc, ignore_errors=True)


if __name__ == "__main__":
    main()
