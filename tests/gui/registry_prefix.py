"""A display whose Wine prefix holds registry values of a test's own (a screen resolution,
a colour scheme): a prefix beside the program kept for those values alone, so that the
other Wine tests' prefix keeps the system's defaults."""

import contextlib
import os

import harness


@contextlib.contextmanager
def display_with(name, values, **display_options):
    """A harness.Display on the prefix "wineprefix-<name>" with `values`, each
    (key, value name, registry type, data), set before any program starts."""
    prefix = os.path.join(os.path.dirname(os.path.abspath(harness.EXECUTABLE)), f"wineprefix-{name}")
    before = os.environ.get("TOVRIN_GUI_WINEPREFIX")
    os.environ["TOVRIN_GUI_WINEPREFIX"] = prefix
    try:
        with harness.Display(**display_options) as display:
            for key, value, kind, data in values:
                display.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"], timeout=120)
            # Some values are read when Wine's session starts (the desktop applies the
            # visual style's colours then): a new prefix's session began before them, so
            # it starts again with them.
            display.run(["wineserver", "-k"], check=False, timeout=60)
            display.run(["wineserver", "-w"], check=False, timeout=60)
            display.run(["wine", "cmd", "/c", "exit"], timeout=300)
            yield display
    finally:
        if before is None:
            os.environ.pop("TOVRIN_GUI_WINEPREFIX", None)
        else:
            os.environ["TOVRIN_GUI_WINEPREFIX"] = before
