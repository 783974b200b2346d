#!/usr/bin/env python3
"""Start-up of the portable program against the one built on this system, under Xvfb.

Usage: portable_start.py PORTABLE PROGRAM SAMPLE_DISC WORK_FOLDER
Both are copied onto one copy of the sample disc and started in turn, the order
alternating each round; each start is timed from process start to its first frame and
to its page loaded (the moments it writes to TOVRIN_BENCH_TRACE), with the CPU time to
the first frame. Prints "section|label|ours|floor|unit" lines of medians over
TOVRIN_BENCH_ROUNDS rounds (default 9), the portable program as "ours".
"""

import os
import shutil
import statistics
import sys
import tempfile

from live import ROUNDS, Run, start_xvfb


def main():
    portable, program, sample, work = (os.path.abspath(a) for a in sys.argv[1:5])
    disc = os.path.join(work, "portable-disc")
    shutil.rmtree(disc, ignore_errors=True)
    shutil.copytree(sample, disc)
    commands = {}
    for name, source in (("portable", portable), ("built here", program)):
        path = os.path.join(disc, "tovrin-" + name.replace(" ", "-"))
        shutil.copy(source, path)
        commands[name] = [path]
    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="tovrin-bench-runtime-")
    env = dict(os.environ, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1", XDG_RUNTIME_DIR=runtime,
               GTK_A11Y="none")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("TOVRIN_BENCH_TRACE", None)
    samples = {name: {"frame": [], "page": [], "cpu": []} for name in commands}
    try:
        # One start of each first warms the file cache.
        for command in commands.values():
            Run(command, env, disc, idle=False)
        for round_number in range(ROUNDS):
            names = list(commands) if round_number % 2 == 0 else list(reversed(commands))
            for name in names:
                run = Run(commands[name], env, disc, idle=False)
                samples[name]["frame"].append(run.since_start_ms("first-frame"))
                samples[name]["page"].append(run.since_start_ms("page-loaded"))
                samples[name]["cpu"].append(run.moments["first-frame"][3] / 1000.0)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
    ours, floor = samples["portable"], samples["built here"]
    for key, label in (("frame", "process start to first frame"), ("cpu", "CPU time to first frame"),
                       ("page", "process start to page loaded")):
        print(f"portable|{label}|{statistics.median(ours[key]):.2f}|{statistics.median(floor[key]):.2f}|ms")
    print(f"note|portable: medians of {ROUNDS} interleaved rounds; sizes {os.path.getsize(portable)} and "
          f"{os.path.getsize(program)} bytes")


if __name__ == "__main__":
    main()
