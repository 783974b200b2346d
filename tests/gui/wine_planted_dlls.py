"""The Windows program (tovrin.exe) under Wine never runs a DLL that lies beside it on
the disc under the name of a system DLL: the program imports only DLLs that Windows
always takes from its own folder (its known DLLs), and loads any other from the system
folder only. A DLL planted beside it notes each load of itself in "<its path>.loaded"
(tests/gui/planted_dll.cpp). The program starts, shows a picture that needs the
Windows Imaging Component (a PNG inside a bitmap), changes pages, runs an entry and
closes, with Wine's default load order and with native-first overrides for every
planted name (the way Windows treats a DLL outside its known list), without one such
note.

Usage: python3 wine_planted_dlls.py build-windows/tovrin.exe <source folder>, with
TOVRIN_TEST_MARKER naming the marker program and TOVRIN_TEST_PLANTED_DLL the planted
DLL, both built for Windows."""

import os
import shutil
import struct

import harness
from discs import LIST
from imagefiles import MAGENTA, bmp_file, info_header, png_bytes
from pixels import Shot, close
from wine_program import MainWindow, sample_skin

PLANTED = ["propsys", "WindowsCodecs", "uxtheme", "version", "dwmapi", "urlmon"]
# Wine's own HTML and .NET engines stay off, as in every Wine test.
ENGINES_OFF = "mscoree,mshtml="
LOGO = (0, 0, 90, 90)
LOGO_COLOUR = (200, 40, 160)
LIST_BACK = (0x12, 0x18, 0x2A)

# Windows' known DLLs on Windows 7 to 11: always the system's own copy, whatever lies
# beside a program. Names in lower case.
KNOWN_DLLS = {"advapi32.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
              "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
              "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
              "wldap32.dll", "ws2_32.dll"}


def imported_dlls(path):
    """The DLL names of a 64-bit PE file's import directory, as written there."""
    with open(path, "rb") as f:
        data = f.read()
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    assert data[pe:pe + 4] == b"PE\0\0", "a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "a 64-bit (PE32+) file"
    imports_rva, _ = struct.unpack_from("<II", data, optional + 112 + 8)  # data directory 1
    table = [struct.unpack_from("<8xIIxxxxI", data, optional + optional_size + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, start, raw in table:
            if start <= rva < start + size:
                return rva - start + raw
        raise AssertionError(f"RVA {rva:#x} outside every section")
    names = []
    if not imports_rva:
        return names
    at = offset(imports_rva)
    while True:
        descriptor = struct.unpack_from("<5I", data, at)
        if not any(descriptor):
            return names
        name = offset(descriptor[3])
        names.append(data[name:data.index(b"\0", name)].decode("ascii"))
        at += 20


def png_bitmap(width, height, colour):
    """A bitmap whose pixels are a PNG (compression 5): only the system's image
    component decodes it on Windows. Magenta at the bottom left, which makes magenta
    see-through, so the rest shows."""
    r, g, b = colour
    rows = [bytes((r, g, b, 255)) * width for _ in range(height)]
    bottom = bytearray(rows[-1])
    bottom[0:4] = bytes((*MAGENTA, 255))
    rows[-1] = bytes(bottom)
    png = png_bytes(width, height, rows)
    return bmp_file(info_header(width, height, 0, compression=5, image_size=len(png)), b"", png)


def planted_disc(display):
    """The sample disc with a PNG logo, the marker program as its third entry's file,
    and the planted DLLs beside the program; the composed skin to find the window by."""
    marker = os.environ.get("TOVRIN_TEST_MARKER")
    planted = os.environ.get("TOVRIN_TEST_PLANTED_DLL")
    assert marker and os.path.exists(marker), "TOVRIN_TEST_MARKER names the marker program"
    assert planted and os.path.exists(planted), "TOVRIN_TEST_PLANTED_DLL names the planted DLL"
    disc = display.sample_disc()
    _, expected = sample_skin(disc)
    for y in range(LOGO[1], LOGO[1] + LOGO[3]):
        for x in range(LOGO[0], LOGO[0] + LOGO[2]):
            expected[y][x] = None
    disc.write("skin/logo.bmp", png_bitmap(LOGO[2], LOGO[3], LOGO_COLOUR))
    shutil.copy2(marker, os.path.join(disc.path, "tools", "marker.exe"))
    with open(os.path.join(disc.path, "Vq_Auto.ini")) as f:
        disc.write("Vq_Auto.ini", f.read().replace("2=tools\\hello.htm", "2=tools\\marker.exe"))
    for name in PLANTED:
        shutil.copy2(planted, os.path.join(disc.path, name + ".dll"))
    return disc, expected


def loaded_planted(disc):
    return sorted(name for name in os.listdir(disc.path) if name.endswith(".loaded"))


def start_show_page_run_and_close(overrides):
    with harness.Display() as display:
        disc, expected = planted_disc(display)
        program = display.start(disc, env={"WINEDLLOVERRIDES": overrides})
        main = MainWindow(program)
        main.find_client(expected)

        def logo_shown():
            shot = Shot.take(display.name)
            ox, oy = main.origin
            return close(shot.pixel(ox + LOGO[2] // 2, oy + LOGO[3] // 2), LOGO_COLOUR, 2)
        harness.wait_for(logo_shown, timeout=30, what="the PNG logo decoded and drawn")
        assert not loaded_planted(disc), f"planted DLLs ran at start: {loaded_planted(disc)}"

        lx, ly, lw, lh = LIST

        def entry_rows():
            shot = Shot.take(display.name)
            ox, oy = main.origin
            rows = shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, LIST_BACK)
            return [(top - oy, bottom - oy) for top, bottom in rows] if len(rows) == 4 else None
        rows = harness.wait_for(entry_rows, timeout=60, what="four entries")

        def select(entry):
            middle = (rows[entry][0] + rows[entry][1]) // 2
            main.click(lx + lw // 2, middle)

            def selected():
                shot = Shot.take(display.name)
                ox, oy = main.origin
                # The selected row is filled with the system's highlight across the list.
                return not close(shot.pixel(ox + lx + lw - 30, oy + middle), LIST_BACK, 8)
            harness.wait_for(selected, timeout=20, what=f"entry {entry + 1} selected")
        # Each entry shows its own page.
        select(1)
        select(2)
        print("screenshot:", display.screenshot(os.path.join(harness.ARTIFACTS, "wine-planted-dlls.png")).path)

        ran = os.path.join(disc.path, "tools", "marker.exe.ran")
        main.click_box("open")
        harness.wait_for(lambda: os.path.exists(ran), timeout=60, what="the marker program's run")
        main.click_box("close")
        assert program.wait_exit(timeout=60) == 0
        assert not loaded_planted(disc), f"planted DLLs ran: {loaded_planted(disc)}"


def test_imports_only_known_dlls():
    # The program, and the disc checker built beside it, which runs in a disc folder too.
    for program in (harness.EXECUTABLE, os.path.join(os.path.dirname(harness.EXECUTABLE), "tovrin-check.exe")):
        imported = imported_dlls(program)
        assert "kernel32.dll" in [name.lower() for name in imported], f"{program}: the import directory read: {imported}"
        unknown = [name for name in imported if name.lower() not in KNOWN_DLLS]
        assert not unknown, f"{program} imports DLLs outside Windows' known ones: {unknown}"


def test_planted_dlls_never_run_with_the_default_load_order():
    start_show_page_run_and_close(ENGINES_OFF)


def test_planted_dlls_never_run_when_native_ones_come_first():
    start_show_page_run_and_close(ENGINES_OFF + ";" + ",".join(name.lower() for name in PLANTED) + "=n,b")


if __name__ == "__main__":
    harness.main([
        test_imports_only_known_dlls,
        test_planted_dlls_never_run_with_the_default_load_order,
        test_planted_dlls_never_run_when_native_ones_come_first,
    ])
