#!/usr/bin/env python3
"""Start-up, idle and memory of the program against the floor windows, under Xvfb.

Usage: live.py PROGRAM FLOOR FLOOR_WITHOUT_WEBKIT SAMPLE_DISC WORK_FOLDER
Each round starts the program and the floors one after the other (the order alternating),
reads the moments each writes to its TOVRIN_BENCH_TRACE file, and, in the first
TOVRIN_BENCH_IDLE_ROUNDS rounds, counts wake-ups and CPU time over 10 idle seconds.
Then: second starts that only hand over to a running copy, against a program that
opens the display and ends; and the peak memory with a skin of nine large bitmaps.
Prints "section|label|ours|floor|unit" lines of medians, then "check|..." lines.
Python 3 standard library only.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from imagefiles import bmp_file, info_header, pad  # noqa: E402

ROUNDS = int(os.environ.get("TOVRIN_BENCH_ROUNDS", "9"))
IDLE_ROUNDS = int(os.environ.get("TOVRIN_BENCH_IDLE_ROUNDS", "3"))
IDLE_SECONDS = float(os.environ.get("TOVRIN_BENCH_IDLE_SECONDS", "10"))
LONG_IDLE_SECONDS = float(os.environ.get("TOVRIN_BENCH_LONG_IDLE_SECONDS", "90"))
SETTLE_SECONDS = 2.0
TIMEOUT = 60.0


def now_us():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def read_trace(path):
    moments = {}
    try:
        with open(path) as f:
            for line in f:
                name, stamp, width, height, cpu = line.split()
                moments.setdefault(name, (int(stamp), int(width), int(height), int(cpu)))
    except FileNotFoundError:
        pass
    return moments


def status_fields(path, *names):
    values = {}
    try:
        with open(path) as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in names:
                    values[key] = int(rest.split()[0])
    except OSError:
        pass
    return values


def wakeups(status_path):
    f = status_fields(status_path, "voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")
    return f.get("voluntary_ctxt_switches", 0) + f.get("nonvoluntary_ctxt_switches", 0)


def cpu_ns(task_dir):
    """Time on a CPU, from schedstat (nanoseconds)."""
    try:
        with open(os.path.join(task_dir, "schedstat")) as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


def counters(pid):
    """Per thread: its name ("main thread" for the first), wake-ups and CPU nanoseconds."""
    threads = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        tids = []
    for tid in tids:
        task = f"/proc/{pid}/task/{tid}"
        try:
            with open(task + "/comm") as f:
                name = "main thread" if tid == str(pid) else f.read().strip()
        except OSError:
            continue
        threads[tid] = (name, wakeups(task + "/status"), cpu_ns(task))
    return threads


def main_thread_timeout(pid):
    """The timeout (ms) the main thread waits with in poll(2): -1 means no timer is due.
    None when it is elsewhere (running, or another call)."""
    try:
        with open(f"/proc/{pid}/task/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return None
    if len(fields) < 4 or fields[0] != "7":  # poll
        return None
    timeout = int(fields[3], 16) & 0xFFFFFFFF
    return timeout - (1 << 32) if timeout >= 1 << 31 else timeout


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            pass
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def peak_kb(pid):
    return status_fields(f"/proc/{pid}/status", "VmHWM").get("VmHWM", 0)


class Run:
    """One start of one program: its moments, and optionally its idle counters and memory."""

    def __init__(self, command, env, cwd, idle):
        self.trace = tempfile.mktemp(prefix="tovrin-trace-")
        env = dict(env, TOVRIN_BENCH_TRACE=self.trace)
        self.started = now_us()
        self.process = subprocess.Popen(command, env=env, cwd=cwd, start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.moments = {}
        self.idle = None
        try:
            self.wait_for("page-loaded")
            self.moments = read_trace(self.trace)
            time.sleep(SETTLE_SECONDS)
            if idle:
                self.measure_idle()
            pid = self.process.pid
            self.peak_main = peak_kb(pid)
            self.peak_all = self.peak_main + sum(peak_kb(child) for child in descendants(pid))
        finally:
            self.stop()

    def wait_for(self, moment):
        deadline = time.monotonic() + TIMEOUT
        while moment not in read_trace(self.trace):
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.process.args[0]} ended before {moment}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.process.args[0]}: no {moment} within {TIMEOUT} s")
            time.sleep(0.002)

    def measure_idle(self):
        """Wake-ups and CPU time per thread over the idle span; a thread that starts in
        it counts from zero, one that ends in it is lost (its counters go with it)."""
        pid = self.process.pid
        before = counters(pid)
        time.sleep(IDLE_SECONDS)
        after = counters(pid)
        threads = {tid: (name, w - before.get(tid, (name, 0, 0))[1], cpu - before.get(tid, (name, 0, 0))[2])
                   for tid, (name, w, cpu) in after.items()}
        main = threads.get(str(pid), ("main thread", 0, 0))
        self.idle = (main[1], sum(t[1] for t in threads.values()), sum(t[2] for t in threads.values()) / 1e6,
                     threads)


    def since_start_ms(self, moment):
        return (self.moments[moment][0] - self.started) / 1000.0

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        # The page view's helper processes share the session: make sure they are gone too.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            os.unlink(self.trace)
        except FileNotFoundError:
            pass


def long_idle(env, disc, ours_command, floor_command):
    """Both side by side, idle for LONG_IDLE_SECONDS after their pages loaded: the main
    threads' wake-ups, and whether a timer is still due at the end (WebKit's timers
    after a load run out within about 30 s; one that keeps coming back shows here)."""
    started = {}
    for who, command in (("ours", ours_command), ("floor", floor_command)):
        trace = tempfile.mktemp(prefix="tovrin-trace-")
        process = subprocess.Popen(command, env=dict(env, TOVRIN_BENCH_TRACE=trace), cwd=disc,
                                   start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started[who] = (process, trace)
    try:
        for process, trace in started.values():
            deadline = time.monotonic() + TIMEOUT
            while "page-loaded" not in read_trace(trace) and time.monotonic() < deadline:
                time.sleep(0.01)
        time.sleep(SETTLE_SECONDS)
        main = lambda pid: counters(pid).get(str(pid), ("", 0, 0))[1]
        before = {who: main(p.pid) for who, (p, _) in started.items()}
        time.sleep(LONG_IDLE_SECONDS)
        woke = {who: main(p.pid) - before[who] for who, (p, _) in started.items()}
        due = {who: main_thread_timeout(p.pid) for who, (p, _) in started.items()}
    finally:
        for process, trace in started.values():
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            if os.path.exists(trace):
                os.unlink(trace)
    print(f"idle|main-thread wake-ups in {LONG_IDLE_SECONDS:g} s, side by side|{woke['ours']}|{woke['floor']}|")
    print(f"check|no timer due on the main thread after {LONG_IDLE_SECONDS:g} s idle (poll timeout, ms)|"
          f"ours {'yes' if due['ours'] == -1 else 'NO'} ({due['ours']}), "
          f"floor {'yes' if due['floor'] == -1 else 'NO'} ({due['floor']})")


def never_finishing_start(disc, env):
    """Whether the program shows its first frame while its start page cannot finish loading."""
    slow = tempfile.mkdtemp(prefix="tovrin-slow-disc-")
    try:
        shutil.copytree(disc, slow, dirs_exist_ok=True)
        os.mkfifo(os.path.join(slow, "pages", "never.bmp"))  # nobody ever writes to it
        with open(os.path.join(slow, "pages", "slow.htm"), "w") as f:
            f.write('<html><body><p>Waiting</p><img src="never.bmp"></body></html>')
        ini = os.path.join(slow, "Vq_Auto.ini")
        text = open(ini, encoding="latin-1").read().replace("start=pages\\welcome.htm", "start=pages\\slow.htm")
        open(ini, "w", encoding="latin-1").write(text)
        trace = tempfile.mktemp(prefix="tovrin-trace-")
        process = subprocess.Popen([os.path.join(slow, "tovrin")], cwd=slow, start_new_session=True,
                                   env=dict(env, TOVRIN_BENCH_TRACE=trace),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + TIMEOUT
            while "first-frame" not in read_trace(trace) and time.monotonic() < deadline:
                time.sleep(0.01)
            time.sleep(1.0)
            moments = read_trace(trace)
        finally:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            if os.path.exists(trace):
                os.unlink(trace)
        return "first-frame" in moments and "page-loaded" not in moments
    finally:
        shutil.rmtree(slow, ignore_errors=True)


def second_start(env, disc, ours_command, floor_command):
    """Starts of the program while a first copy runs (exec to exit), against a program
    that opens the display and ends, alternating; and whether any of them drew a frame."""
    first = subprocess.Popen(ours_command, env=dict(env, TOVRIN_BENCH_TRACE=tempfile.mktemp(prefix="tovrin-trace-")),
                             cwd=disc, start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times = {"ours": [], "floor": []}
    drew = False
    try:
        time.sleep(SETTLE_SECONDS)  # the first copy holds its marker by now
        trace = tempfile.mktemp(prefix="tovrin-trace-")
        for n in range(ROUNDS):
            order = ["ours", "floor"] if n % 2 == 0 else ["floor", "ours"]
            for who in order:
                command = ours_command if who == "ours" else floor_command
                started = now_us()
                subprocess.run(command, env=dict(env, TOVRIN_BENCH_TRACE=trace), cwd=disc, timeout=TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                times[who].append((now_us() - started) / 1000.0)
        drew = bool(read_trace(trace))
        if os.path.exists(trace):
            os.unlink(trace)
    finally:
        os.killpg(first.pid, signal.SIGKILL)
        first.wait()
    print(f"second start|exec to exit, handing over to a running copy|{statistics.median(times['ours']):.2f}|"
          f"{statistics.median(times['floor']):.2f}|ms")
    print(f"check|a second start hands over without drawing a frame or loading a page|{'NO' if drew else 'yes'}")


def write_bitmap(path, width, height, seed):
    """A 24-bit bitmap of a colour gradient."""
    pixels = b"".join(pad(b"".join(bytes(((x + seed) & 0xFF, y & 0xFF, (x ^ y) & 0xFF)) for x in range(width)))
                      for y in range(height))
    with open(path, "wb") as f:
        f.write(bmp_file(info_header(width, height, 24, per_metre=0), b"", pixels))


def large_skin_memory(env, disc, work, floor_command):
    """Peak memory of the main process with nine 1024 x 768 24-bit bitmaps as the skin,
    against the floor window."""
    large = os.path.join(work, "large-skin-disc")
    shutil.rmtree(large, ignore_errors=True)
    shutil.copytree(disc, large)
    ini = os.path.join(large, "Vq_Auto.ini")
    text = open(ini, encoding="latin-1").read()
    lines = []
    for n, line in enumerate(text.splitlines()):
        key, sep, value = line.partition("=")
        if sep and value.lower().startswith("skin\\"):
            name = f"large{n}.bmp"
            write_bitmap(os.path.join(large, "skin", name), 1024, 768, n)
            line = f"{key}=skin\\{name}"
        lines.append(line)
    open(ini, "w", encoding="latin-1").write("\r\n".join(lines) + "\r\n")
    ours = [os.path.join(large, "tovrin")]
    peaks = {"ours": [], "floor": []}
    for n in range(max(1, ROUNDS // 3)):
        for who in (["ours", "floor"] if n % 2 == 0 else ["floor", "ours"]):
            run = Run(ours if who == "ours" else floor_command, env, large, idle=False)
            peaks[who].append(run.peak_main / 1024)
    print(f"memory|peak resident, main process, skin of nine 1024x768 24-bit bitmaps|"
          f"{statistics.median(peaks['ours']):.2f}|{statistics.median(peaks['floor']):.2f}|MB")


def main():
    program, floor, floor_gtk, sample, work = (os.path.abspath(a) for a in sys.argv[1:6])
    disc = os.path.join(work, "live-disc")
    shutil.rmtree(disc, ignore_errors=True)
    shutil.copytree(sample, disc)
    shutil.copy(program, os.path.join(disc, "tovrin"))
    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="tovrin-bench-runtime-")
    env = dict(os.environ, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1",
               XDG_RUNTIME_DIR=runtime, GTK_A11Y="none")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("TOVRIN_BENCH_TRACE", None)
    try:
        ours_command = [os.path.join(disc, "tovrin")]
        # A first start of each warms the file cache and tells the floor the sizes to copy.
        probe = Run(ours_command, env, disc, idle=False)
        _, width, height, _ = probe.moments["first-frame"]
        _, view_width, view_height, _ = probe.moments["page-loaded"]
        frame = 4  # the sizing frame around the client area
        floor_command = [floor, os.path.join(disc, "pages", "welcome.htm"), str(width), str(height),
                         str(frame + 304), str(frame + 90), str(view_width), str(view_height)]
        Run(floor_command, env, disc, idle=False)

        floor_gtk_command = [floor_gtk, "-", str(width), str(height)]
        commands = {"ours": ours_command, "floor": floor_command, "floor-gtk": floor_gtk_command}
        runs = {who: [] for who in commands}
        for n in range(ROUNDS):
            order = list(commands) if n % 2 == 0 else list(reversed(commands))
            for who in order:
                runs[who].append(Run(commands[who], env, disc, idle=n < IDLE_ROUNDS and who != "floor-gtk"))
            print(f"live: round {n + 1}/{ROUNDS}", file=sys.stderr)

        def median(who, pick):
            values = [pick(r) for r in runs[who] if pick(r) is not None]
            return statistics.median(values) if values else 0

        def row(section, label, pick, unit, floor="floor"):
            print(f"{section}|{label}|{median('ours', pick):.2f}|{median(floor, pick):.2f}|{unit}")

        row("start-up", "process start to first frame", lambda r: r.since_start_ms("first-frame"), "ms")
        row("start-up", "process start to page loaded", lambda r: r.since_start_ms("page-loaded"), "ms")
        row("start-up", "CPU time to first frame", lambda r: r.moments["first-frame"][3] / 1000.0, "ms")
        row("start-up", "CPU time to page loaded", lambda r: r.moments["page-loaded"][3] / 1000.0, "ms")
        idle = lambda i: (lambda r: r.idle[i] if r.idle else None)
        row("idle", f"main-thread wake-ups in {IDLE_SECONDS:g} s", idle(0), "")
        row("idle", f"all-thread wake-ups in {IDLE_SECONDS:g} s", idle(1), "")
        row("idle", f"CPU time in {IDLE_SECONDS:g} s", idle(2), "ms")
        row("memory", "peak resident, main process", lambda r: r.peak_main / 1024, "MB")
        row("memory", "peak resident, with helpers", lambda r: r.peak_all / 1024, "MB")

        row("first frame", "process start to first frame", lambda r: r.since_start_ms("first-frame"), "ms",
            floor="floor-gtk")
        row("first frame", "CPU time to first frame", lambda r: r.moments["first-frame"][3] / 1000.0, "ms",
            floor="floor-gtk")
        second_start(env, disc, ours_command, [floor_gtk, "--display-only"])
        large_skin_memory(env, disc, work, floor_command)

        frame_first = all(r.moments["first-frame"][0] <= r.moments["page-loaded"][0] for r in runs["ours"])
        print(f"check|first frame before page loaded in every run|{'yes' if frame_first else 'NO'}")
        print(f"check|first frame while the start page never finishes|"
              f"{'yes' if never_finishing_start(disc, env) else 'NO'}")
        long_idle(env, disc, ours_command, floor_command)
        for who in ("ours", "floor"):
            busy = {}
            for r in runs[who]:
                if r.idle:
                    for name, w, _ in r.idle[3].values():
                        busy[name] = busy.get(name, 0) + w
            woke = ", ".join(f"{name} {w}" for name, w in sorted(busy.items(), key=lambda kv: -kv[1]) if w)
            print(f"note|{who}: idle wake-ups by thread over {IDLE_ROUNDS} runs: {woke or 'none'}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
