#!/usr/bin/env python3
"""The portable Linux program is one that every desktop since 2020 can start: an x86-64
program, stripped, under 4 MB, whose dynamic symbols need no glibc version above 2.31
and no version of the GNU C++ runtime (it carries its own), nor that runtime's library.

Usage: check_portable.py PROGRAM
Prints the highest glibc version it needs; exits 1 with each problem listed.
"""

import os
import re
import subprocess
import sys

GLIBC_FLOOR = (2, 31)
SIZE_LIMIT = 4_000_000


def version_tuple(text):
    return tuple(int(part) for part in text.split("."))


def problems_of(program):
    problems = []
    headers = subprocess.run(["objdump", "-f", "-h", "-p", program], check=True, capture_output=True,
                             text=True).stdout
    if "file format elf64-x86-64" not in headers:
        problems.append("not an x86-64 ELF program")
    if re.search(r"\s\.symtab\s", headers):
        problems.append("not stripped (it has a .symtab)")
    for library in re.findall(r"^\s*NEEDED\s+(\S+)", headers, re.M):
        if library.startswith(("libstdc++", "libc++", "libgcc_s")):
            problems.append(f"links the shared C++ runtime {library}")

    symbols = subprocess.run(["objdump", "-T", program], check=True, capture_output=True, text=True).stdout
    glibc = set()
    too_new = {}  # version -> the symbols that need it
    cxx = set()
    for line in symbols.splitlines():
        for name, version in re.findall(r"\b(GLIBC|GLIBCXX|CXXABI)_([0-9][0-9.]*)\b", line):
            if name != "GLIBC":
                cxx.add(f"{name}_{version}")
                continue
            glibc.add(version_tuple(version))
            if version_tuple(version) > GLIBC_FLOOR:
                too_new.setdefault(version, []).append(line.split()[-1])
    for version in sorted(too_new, key=version_tuple):
        problems.append(f"needs GLIBC_{version} for " + ", ".join(sorted(too_new[version])))
    if cxx:
        problems.append("needs the GNU C++ runtime's " + ", ".join(sorted(cxx)))
    size = os.path.getsize(program)
    if size >= SIZE_LIMIT:
        problems.append(f"{size} bytes, {SIZE_LIMIT} or more")
    highest = ".".join(map(str, max(glibc))) if glibc else "(none)"
    return problems, highest, size


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems, highest, size = problems_of(sys.argv[1])
    print(f"{sys.argv[1]}: {size} bytes; highest glibc version needed: GLIBC_{highest}")
    for problem in problems:
        print(f"  problem: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
