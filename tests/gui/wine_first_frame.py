"""The Windows program (tovrin.exe) under Wine paints its first frame before it makes
the page view's HTML control (OLE's in-place machinery, urlmon, ieframe), and a second
copy that hands over to the first makes none at all. The program notes both moments in
the file TOVRIN_BENCH_TRACE names ("first-frame ...", "page-view ..."); Wine's loader
trace (WINEDEBUG=+loaddll) shows which DLLs a copy loaded.

Usage: python3 wine_first_frame.py build-windows/tovrin.exe <source folder>"""

import os

import harness
from wine_program import MainWindow, sample_skin

# The DLLs that come only with the control.
CONTROL_DLLS = ["ieframe.dll", "urlmon.dll"]


def windows_path(path):
    """Wine's Z: drive is the Linux root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def moments(trace):
    """The trace's lines as (name, wall-clock µs), in the order written."""
    try:
        with open(trace) as f:
            return [(line.split()[0], int(line.split()[1])) for line in f if line.strip()]
    except FileNotFoundError:
        return []


def loaded_control_dlls(program):
    output = program.output().lower()
    return [name for name in CONTROL_DLLS if f'\\{name}" at' in output]


def start_traced(display, disc, name, trace):
    return display.start(disc, name=name, env={"TOVRIN_BENCH_TRACE": windows_path(trace), "WINEDEBUG": "+loaddll"})


def test_the_control_comes_after_the_first_frame_and_not_in_a_second_copy():
    with harness.Display() as display:
        disc = display.sample_disc()
        first_trace = os.path.join(display.tmp, "first.trace")
        first = start_traced(display, disc, "AUTORUN.exe", first_trace)
        main = MainWindow(first)
        main.find_client(sample_skin(disc)[1])
        seen = harness.wait_for(lambda: len(moments(first_trace)) >= 2 and moments(first_trace),
                                timeout=60, what="the first frame and the page view in the trace")
        assert [name for name, _ in seen] == ["first-frame", "page-view"], f"the first copy's trace: {seen}"
        assert seen[0][1] <= seen[1][1], f"the control made before the first frame: {seen}"
        assert loaded_control_dlls(first) == CONTROL_DLLS, "the first copy's control loaded its DLLs"

        # A second start of the same program finds the first and ends, without the control.
        second_trace = os.path.join(display.tmp, "second.trace")
        second = start_traced(display, disc, "AUTORUN.exe", second_trace)
        assert second.wait_exit(timeout=120) == 0
        assert "page-view" not in [name for name, _ in moments(second_trace)], moments(second_trace)
        assert not loaded_control_dlls(second), f"the second copy loaded {loaded_control_dlls(second)}"
        assert first.running()


if __name__ == "__main__":
    harness.main([test_the_control_comes_after_the_first_frame_and_not_in_a_second_copy])
