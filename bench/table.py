#!/usr/bin/env python3
"""Formats the benchmarks' "section|label|ours|floor|unit" lines as one table.

Reads the lines on standard input; "check|..." and "note|..." lines are printed below
the table, and the start-up ratio against the floor without WebKit comes last. Python 3 standard library only.
"""

import sys

FLOORS = {
    "start-up": "floor: bare GTK window + bare WebKit view, same size, same page",
    "first frame": "floor: the same bare GTK window without a page view (WebKit not loaded)",
    "second start": "floor: a program that opens the display and ends",
    "idle": "floor: the same bare window, idle",
    "memory": "floor: the same bare window",
    "setup": "floor: plain read(2) of the menu file and the nine picture files",
    "menufile": "floor: one plain read(2) of that menu file",
    "bounded": "floor: the same start with the logo picture missing (its open error at the same step)",
    "decode": "floor: gdk-pixbuf loader on the same bytes; ratio = ours / pixbuf (above 1: ours faster)",
    "portable": "floor: the same program built on this system, same disc (ours: build-portable/tovrin)",
    "wine start": "floor: bare Win32 popup window, same compiler and flags, same client size, both under Wine",
    "wine second start": "floor: the same bare Win32 window that paints once and ends, under Wine",
}


def ratio(ours, floor):
    if floor == 0:
        return "-" if ours == 0 else "inf"
    return f"{ours / floor:.2f}"


def main():
    rows, extra = [], []
    for line in sys.stdin:
        parts = line.rstrip("\n").split("|")
        if parts[0] in ("check", "note", "load"):
            extra.append(parts)
        elif len(parts) == 5:
            section, label, ours, floor, unit = parts
            rows.append((section, label, float(ours), float(floor), unit))
    order = {}
    for row in rows:
        order.setdefault(row[0], len(order))
    rows.sort(key=lambda row: order[row[0]])  # stable: each section's rows stay in order
    width = max([len(f"{s}: {l}") for s, l, *_ in rows] + [20])
    print(f"{'measure':<{width}}  {'ours':>15}  {'floor':>15}  {'ratio':>6}")
    section = None
    for s, label, ours, floor, unit in rows:
        if s != section:
            section = s
            print(f"-- {FLOORS.get(s, s)}")
        print(f"{s + ': ' + label:<{width}}  {ours:>10.2f} {unit:<4}  {floor:>10.2f} {unit:<4}  {ratio(ours, floor):>6}")
    for kind, *rest in extra:
        print(f"{kind}: {' '.join(rest)}")
    first = [(o, f) for s, l, o, f, _ in rows if s == "first frame" and "process start" in l]
    if first:
        print(f"startup-to-first-frame ratio (floor without WebKit) {ratio(*first[0])}")


if __name__ == "__main__":
    main()
