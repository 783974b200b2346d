#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: small valid files of each variant the
readers know. Deterministic; run it again after changing it and commit the result."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from imagefiles import bmp_file, emf_file, emf_record as emr, icon_image, ico_file, \
    info_header, png_bytes, quads, rows, wmf_file, wmf_record as wmr  # noqa: E402


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- profile files

EXAMPLE = """[img]
back=skin\\back.bmp
logo=skin\\logo.bmp
top=skin\\top.bmp
close=skin\\close.bmp
min=skin\\min.bmp
bottom=skin\\bottom.bmp
left=skin\\left.bmp
center=skin\\center.bmp
open=skin\\run.bmp

[cd title]
text=Garden Tools Catalogue
color=clYellow
name=Arial
size=12
top=18
left=110

[menu font]
back=clWhite
color=clNavy
name=Tahoma
size=9

[start]
start=pages\\welcome.htm

[menu]
intro=Read me
setup=Install the catalogue
prices=Price list

[links]
0=pages\\readme.htm
1=pages\\install.htm
2=pages\\prices.htm

[files]
0=readme.txt
1=setup\\setup.exe
2=docs\\prices.pdf
"""

QUIRKS = """text before any section
; a comment line
[ MENU ]
  3 = three  
1='quoted one'
2="=two="
noequals
2=again
empty=
[Links]
0=  spaced out  
=no key
0=second zero
[menu]
late=from a second menu section
[cd title
color=$FF00000F
"""


def profiles():
    write("profile", "example_crlf.ini", EXAMPLE.replace("\n", "\r\n").encode("ascii"))
    write("profile", "example_lf.ini", EXAMPLE.encode("ascii"))
    write("profile", "quirks.ini", QUIRKS.encode("ascii"))
    text = "[menu]\nintro=Caf\u00e9 \u2014 \u0417\u0434\u0440\u0430\u0432\u0441\u0442\u0432\u0443\u0439\u0442\u0435\n[links]\n0=p\u00e4ges\\x.htm\n"
    write("profile", "utf8_bom.ini", b"\xef\xbb\xbf" + text.encode("utf-8"))
    write("profile", "utf16le_bom.ini", b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le"))
    write("profile", "utf16be_bom.ini", b"\xfe\xff" + text.encode("utf-16-be"))
    write("profile", "cp1252.ini", "[menu]\nintro=Caf\u00e9 \u20ac\n".encode("cp1252"))
    write("profile", "long_value.ini", b"[links]\n0=" + b"v" * 3000 + b"\n1=after\n")
    # Key names that overflow the 16,384-byte key list of one section.
    keys = b"".join(b"k%03d%s=%d\n" % (i, b"n" * 190, i) for i in range(90))
    write("profile", "long_key_list.ini", b"[menu]\n" + keys)


# ---------------------------------------------------------------- bitmaps

def bitmaps():
    write("bitmap", "empty.bmp", b"")
    write("bitmap", "1bpp.bmp", bmp_file(info_header(9, 2, 1), quads((0, 0, 0), (255, 255, 255)),
                                         rows(b"\xaa\x80", 1) + rows(b"\x55\x00", 1)))
    write("bitmap", "4bpp.bmp", bmp_file(info_header(5, 3, 4, colours_used=3),
                                         quads((255, 0, 0), (0, 255, 0), (0, 0, 255)),
                                         rows(b"\x01\x20\x10", 3)))
    write("bitmap", "8bpp.bmp", bmp_file(info_header(3, 3, 8, colours_used=4),
                                         quads((255, 0, 255), (1, 2, 3), (200, 100, 50), (0, 0, 0)),
                                         rows(b"\x00\x01\x02", 2) + rows(b"\x03\x00\x01", 1)))
    write("bitmap", "16bpp_555.bmp", bmp_file(info_header(3, 2, 16), b"",
                                              rows(struct.pack("<HHH", 0x7C00, 0x03E0, 0x001F), 2)))
    write("bitmap", "16bpp_565_bitfields.bmp", bmp_file(
        info_header(2, 2, 16, compression=3), struct.pack("<III", 0xF800, 0x07E0, 0x001F),
        rows(struct.pack("<HH", 0xF800, 0x07E0), 2)))
    write("bitmap", "24bpp.bmp", bmp_file(info_header(3, 3, 24), b"",
                                          rows(b"\x00\x00\xff\x00\xff\x00\xff\x00\x00", 3)))
    write("bitmap", "24bpp_top_down.bmp", bmp_file(info_header(2, -2, 24), b"",
                                                   rows(b"\x10\x20\x30\x40\x50\x60", 2)))
    write("bitmap", "32bpp.bmp", bmp_file(info_header(2, 2, 32), b"", b"\x01\x02\x03\x00" * 4))
    v4_masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    write("bitmap", "32bpp_v4_alpha.bmp", bmp_file(info_header(2, 2, 32, compression=3, size=108, extra=v4_masks),
                                                   b"", b"\x10\x20\x30\x80\xff\x00\x00\xff" * 2))
    write("bitmap", "24bpp_v5.bmp", bmp_file(info_header(2, 1, 24, size=124), b"", rows(b"\x01\x02\x03\x04\x05\x06", 1)))
    core = struct.pack("<IHHHH", 12, 3, 2, 1, 8)
    write("bitmap", "8bpp_core.bmp", bmp_file(core, b"\x00\x00\xff" + b"\x00\xff\x00" + b"\xff\x00\x00" * 254,
                                              rows(b"\x00\x01\x02", 2)))
    rle8 = b"\x01\x01" + b"\x00\x03\x02\x01\x02\x00" + b"\x00\x00" + b"\x00\x02\x01\x01" + b"\x02\x02" + b"\x00\x01"
    write("bitmap", "rle8.bmp", bmp_file(info_header(4, 3, 8, compression=1, image_size=len(rle8), colours_used=3),
                                         quads((0, 0, 0), (255, 0, 0), (0, 0, 255)), rle8))
    rle4 = b"\x04\x12" + b"\x00\x00" + b"\x00\x03\x12\x30" + b"\x00\x01"
    write("bitmap", "rle4.bmp", bmp_file(info_header(4, 2, 4, compression=2, image_size=len(rle4), colours_used=4),
                                         quads((0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)), rle4))


# ---------------------------------------------------------------- icons

def and_mask(w, h, pattern):
    row = bytes([pattern]) * ((w + 7) // 8)
    return rows(row, h)


def icons():
    pal16 = quads(*[(i * 16, 255 - i * 16, (i * 40) % 256) for i in range(16)])
    i4 = icon_image(16, 16, 4, pal16, rows(bytes(range(0, 256, 32)) * 1, 16), and_mask(16, 16, 0x0F))
    i1 = icon_image(8, 8, 1, quads((0, 0, 0), (255, 255, 255)), rows(b"\x3c", 8), and_mask(8, 8, 0xC3))
    i8 = icon_image(4, 4, 8, quads((255, 0, 0), (0, 255, 0)), rows(b"\x00\x01\x00\x01", 4), and_mask(4, 4, 0x10))
    i24 = icon_image(3, 3, 24, b"", rows(b"\xff\x00\x00" * 3, 3), and_mask(3, 3, 0x40))
    i32 = icon_image(2, 2, 32, b"", b"\x00\x00\xff\xff" + b"\x00\xff\x00\x80" + b"\xff\x00\x00\x00" * 2,
                    and_mask(2, 2, 0))
    write("icon", "4bpp_16x16.ico", ico_file([(16, 16, 16, 4, i4)]))
    write("icon", "1bpp_8x8.ico", ico_file([(8, 8, 2, 1, i1)]))
    write("icon", "8bpp_4x4.ico", ico_file([(4, 4, 0, 8, i8)]))
    write("icon", "24bpp_3x3.ico", ico_file([(3, 3, 0, 24, i24)]))
    write("icon", "32bpp_alpha.ico", ico_file([(2, 2, 0, 32, i32)]))
    write("icon", "png_8x8.ico", ico_file([(8, 8, 0, 32, png_bytes(8, 8, [b"\x20\x40\x60\xc0" * 8] * 8))]))
    write("icon", "two_images.ico", ico_file([(16, 16, 16, 4, i4), (2, 2, 0, 32, i32)]))
    write("icon", "no_images.ico", struct.pack("<HHH", 0, 1, 0))


# ---------------------------------------------------------------- enhanced metafiles

def rectl(l, t, r, b):
    return struct.pack("<iiii", l, t, r, b)


def utf16(text):
    return text.encode("utf-16-le")


def seed_emf(records):
    """A 64 x 48 picture on a 1024 x 768, 320 x 240 mm reference device."""
    return emf_file(records, (0, 0, 63, 47), (0, 0, 1693, 1270), 8, device_mm=(320, 240),
                    device_um=(320000, 240000), description="tovrin\0seed\0\0")


def points16(pts):
    return b"".join(struct.pack("<hh", x, y) for (x, y) in pts)


def poly16(kind, pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return emr(kind, rectl(min(xs), min(ys), max(xs), max(ys)) + struct.pack("<I", len(pts)) + points16(pts))


def logfont_w(height, weight=400, italic=0, underline=0, escapement=0, face="Arial"):
    name = utf16(face)[:62]
    return (struct.pack("<iiiii", height, 0, escapement, escapement, weight)
            + bytes([italic, underline, 0, 0, 0, 0, 0, 0]) + name + b"\0" * (64 - len(name)))


def ext_text_out_w(x, y, text, options=0, with_dx=True):
    chars = utf16(text)
    off_string = 76
    off_dx = off_string + len(chars) + (-len(chars)) % 4 if with_dx else 0
    body = rectl(x, y - 10, x + 40, y + 2) + struct.pack("<Iff", 1, 0.0, 0.0)
    body += struct.pack("<iiII", x, y, len(text), off_string) + struct.pack("<I", options) + rectl(x, y - 10, x + 40, y + 2)
    body += struct.pack("<I", off_dx)
    body += chars + b"\0" * ((-len(chars)) % 4)
    if with_dx:
        body += struct.pack("<%di" % len(text), *([6] * len(text)))
    return emr(84, body)


def dib(w, h, bpp, palette, pixels):
    return info_header(w, h, bpp, image_size=len(pixels), colours_used=len(palette) // 4, per_metre=0) + palette, pixels


def stretch_dibits(x, y, cx, cy, w, h, bpp, palette, pixels):
    bmi, bits = dib(w, h, bpp, palette, pixels)
    fixed = 80
    body = rectl(x, y, x + cx, y + cy) + struct.pack("<iiiiii", x, y, 0, 0, w, h)
    body += struct.pack("<IIIIII", fixed, len(bmi), fixed + len(bmi), len(bits), 0, 0x00CC0020)
    body += struct.pack("<ii", cx, cy) + bmi + bits
    return emr(81, body)


def enhanced_metafiles():
    shapes = [
        emr(39, struct.pack("<IIII", 1, 0, 0x0000FF, 0)),            # red solid brush
        emr(37, struct.pack("<I", 1)),
        emr(38, struct.pack("<IIiiI", 2, 0, 3, 0, 0x00FF0000)),        # blue pen, 3 wide
        emr(37, struct.pack("<I", 2)),
        emr(43, rectl(2, 2, 30, 20)),
        emr(42, rectl(32, 2, 60, 20)),
        emr(44, rectl(2, 24, 30, 44) + struct.pack("<ii", 8, 8)),
        emr(45, rectl(32, 24, 60, 44) + struct.pack("<iiii", 60, 34, 32, 34)),
        emr(47, rectl(32, 24, 60, 44) + struct.pack("<iiii", 46, 24, 60, 34)),
        emr(19, struct.pack("<I", 2)),                                # winding fill
        poly16(86, [(5, 5), (25, 40), (45, 5), (5, 30), (45, 30)]),
        poly16(87, [(0, 0), (63, 47), (0, 47)]),
        poly16(88, [(0, 46), (20, 0), (40, 47), (63, 0)]),
        emr(39, struct.pack("<IIII", 3, 2, 0x00FF00, 5)),             # green cross hatch
        emr(37, struct.pack("<I", 3)),
        emr(40, struct.pack("<I", 1)),
        emr(91, rectl(0, 0, 40, 40) + struct.pack("<III", 2, 7, 3) + struct.pack("<I", 4)
            + points16([(1, 1), (20, 1), (10, 20), (30, 30), (40, 30), (40, 40), (30, 40)])),
        emr(37, struct.pack("<I", 0x80000005)),                       # stock null brush
        emr(27, struct.pack("<ii", 1, 46)),
        emr(54, struct.pack("<ii", 62, 1)),
    ]
    write("metafile", "shapes.emf", seed_emf(shapes))

    text = [
        emr(82, struct.pack("<I", 1) + logfont_w(-12, 700, 1, 1)),
        emr(37, struct.pack("<I", 1)),
        emr(24, struct.pack("<I", 0x00008000)),
        emr(25, struct.pack("<I", 0x00C0C0C0)),
        emr(18, struct.pack("<I", 2)),                                # opaque background
        emr(22, struct.pack("<I", 0)),                                # text align top left
        ext_text_out_w(4, 14, "Hello"),
        emr(82, struct.pack("<I", 2) + logfont_w(14, escapement=900, face="Tahoma")),
        emr(37, struct.pack("<I", 2)),
        emr(18, struct.pack("<I", 1)),
        emr(22, struct.pack("<I", 24 + 6)),                           # baseline, centred
        ext_text_out_w(30, 40, "\u00c9t\u00e9 \u20ac", options=4, with_dx=False),
    ]
    write("metafile", "text.emf", seed_emf(text))

    mapping = [
        emr(33, b""),
        emr(17, struct.pack("<I", 8)),                                # anisotropic
        emr(9, struct.pack("<ii", 200, 100)),
        emr(10, struct.pack("<ii", -100, -50)),
        emr(11, struct.pack("<ii", 64, -48)),
        emr(12, struct.pack("<ii", 0, 48)),
        emr(43, rectl(-90, -40, 90, 40)),
        emr(34, struct.pack("<i", -1)),
        emr(35, struct.pack("<ffffff", 0.8, 0.3, -0.3, 0.8, 10.0, 2.0)),
        emr(36, struct.pack("<ffffffI", 1.0, 0.0, 0.0, 1.0, 2.0, 3.0, 2)),
        emr(30, rectl(4, 4, 40, 30)),
        emr(43, rectl(0, 0, 60, 40)),
        emr(59, b""),
        emr(27, struct.pack("<ii", 10, 10)),
        emr(54, struct.pack("<ii", 50, 10)),
        emr(54, struct.pack("<ii", 30, 40)),
        emr(61, b""),
        emr(60, b""),
        emr(63, rectl(10, 10, 50, 40)),
        emr(59, b""),
        poly16(88, [(0, 0), (10, 40), (50, 40), (60, 0)]),
        emr(60, b""),
        emr(67, struct.pack("<I", 1)),                                # select clip path
        emr(43, rectl(0, 0, 63, 47)),
    ]
    write("metafile", "mapping_paths_clip.emf", seed_emf(mapping))

    pictures = [
        stretch_dibits(2, 2, 20, 16, 2, 2, 24, b"", rows(b"\xff\x00\x00\x00\xff\x00", 2)),
        stretch_dibits(30, 2, 24, 24, 4, 4, 8, quads((255, 0, 0), (0, 0, 255)), rows(b"\x00\x01\x01\x00", 4)),
        stretch_dibits(2, 30, 8, 8, 9, 2, 1, quads((0, 0, 0), (255, 255, 255)), rows(b"\xaa\x80", 2)),
    ]
    write("metafile", "bitmaps.emf", seed_emf(pictures))


# ---------------------------------------------------------------- placeable Windows metafiles

def words(*values):
    return struct.pack("<%dh" % len(values), *values)


def seed_wmf(records, bbox=(0, 0, 640, 480), inch=1440):
    return wmf_file(records, bbox, inch, objects=8)


def wmf_text(x, y, text):
    raw = text.encode("cp1252")
    return wmr(0x0521, words(len(raw)) + raw + b"\0" * (len(raw) % 2) + words(y, x))


def wmf_ext_text(x, y, text, options=0, rect=None, dx=None):
    raw = text.encode("cp1252")
    params = words(y, x, len(raw), options)
    if rect:
        params += words(*rect)
    params += raw + b"\0" * (len(raw) % 2)
    if dx:
        params += words(*dx)
    return wmr(0x0A32, params)


def logfont_a(height, weight=400, italic=0, escapement=0, face=b"Arial"):
    return words(height, 0, escapement, escapement, weight) + bytes([italic, 0, 0, 0, 0, 0, 0, 0]) + face + b"\0" * (32 - len(face))


def wmf_dib(rop, dest, src_size, bpp, palette, pixels, function=0x0F43):
    w, h = src_size
    bmi = info_header(w, h, bpp, image_size=len(pixels), colours_used=len(palette) // 4, per_metre=0) + palette
    params = struct.pack("<I", rop)
    if function == 0x0F43:
        params += words(0)                                             # colours are RGB values
    params += words(h, w, 0, 0, dest[3], dest[2], dest[1], dest[0]) + bmi + pixels
    return wmr(function, params)


def windows_metafiles():
    shapes = [
        wmr(0x0103, words(8)),                                         # anisotropic
        wmr(0x020B, words(0, 0)),
        wmr(0x020C, words(480, 640)),
        wmr(0x02FC, words(0) + struct.pack("<I", 0x0000FFFF) + words(0)),        # yellow brush: object 0
        wmr(0x012D, words(0)),
        wmr(0x02FA, words(0, 20, 0) + struct.pack("<I", 0x00800000)),            # navy pen: object 1
        wmr(0x012D, words(1)),
        wmr(0x041B, words(200, 300, 20, 20)),
        wmr(0x0418, words(200, 620, 20, 320)),
        wmr(0x061C, words(40, 40, 460, 300, 220, 20)),
        wmr(0x0817, words(340, 320, 340, 620, 460, 620, 220, 320)),
        wmr(0x081A, words(220, 470, 340, 620, 460, 620, 220, 320)),
        wmr(0x0106, words(2)),
        wmr(0x0324, words(5, 10, 10, 300, 470, 600, 10, 10, 300, 600, 300)),
        wmr(0x0325, words(3, 0, 0, 639, 479, 0, 479)),
        wmr(0x0538, words(2, 3, 3, 10, 10, 100, 10, 50, 100, 200, 200, 300, 200, 250, 300)),
        wmr(0x01F0, words(0)),
        wmr(0x02FC, words(2) + struct.pack("<I", 0x00FF00FF) + words(3)),        # hatched brush: object 0 again
        wmr(0x012D, words(0)),
        wmr(0x0416, words(400, 400, 100, 100)),
        wmr(0x041B, words(479, 639, 0, 0)),
        wmr(0x0214, words(470, 5)),
        wmr(0x0213, words(5, 630)),
    ]
    write("metafile", "shapes.wmf", seed_wmf(shapes))

    text = [
        wmr(0x02FB, logfont_a(-120, 700, 1)),                          # object 0
        wmr(0x012D, words(0)),
        wmr(0x0209, struct.pack("<I", 0x000000FF)),
        wmr(0x0201, struct.pack("<I", 0x00FFFFFF)),
        wmr(0x0102, words(2)),
        wmr(0x012E, words(0)),                                         # text align
        wmf_text(40, 40, "Caf\u00e9"),
        wmr(0x02FB, logfont_a(160, escapement=450, face=b"Tahoma")),   # object 1
        wmr(0x012D, words(1)),
        wmr(0x0102, words(1)),
        wmr(0x012E, words(6 + 24)),
        wmf_ext_text(320, 300, "Menu", options=4, rect=(200, 200, 500, 400), dx=(60, 60, 60, 60)),
        wmf_ext_text(20, 450, "plain"),
    ]
    write("metafile", "text.wmf", seed_wmf(text))

    state = [
        wmr(0x001E),
        wmr(0x0103, words(1)),                                         # text mode: pixels
        wmr(0x020B, words(-10, -10)),
        wmr(0x041B, words(30, 30, 0, 0)),
        wmr(0x0127, words(-1)),
        wmf_dib(0x00CC0020, (10, 10, 200, 150), (2, 2), 24, b"", rows(b"\xff\x00\x00\x00\xff\x00", 2)),
        wmf_dib(0x00CC0020, (300, 10, 100, 100), (4, 2), 4, quads((0, 0, 0), (255, 0, 0)),
                rows(b"\x01\x10", 2), function=0x0B41),
    ]
    write("metafile", "state_bitmaps.wmf", seed_wmf(state, bbox=(-100, -100, 540, 380), inch=96))


# ---------------------------------------------------------------- Linux programs


def elf_program(wide=2, order=1, kind=3, machine=62, needs=()):
    """An ELF header, and with needs the version needs of a dynamic program: sections
    none, the strings, .gnu.version_r (each need a Verneed with its Vernaux chain)."""
    header = bytearray(64)
    header[0:4] = b"\x7fELF"
    header[4], header[5], header[6] = wide, order, 1
    struct.pack_into("<HHI", header, 16, kind, machine, 1)
    struct.pack_into("<H", header, 52, 64)
    if not needs:
        return bytes(header)
    strings = bytearray(b"\0")

    def name(text):
        at = len(strings)
        strings.extend(text.encode() + b"\0")
        return at
    table = bytearray()
    for n, (file, versions) in enumerate(needs):
        size = 16 * (1 + len(versions))
        table += struct.pack("<HHIII", 1, len(versions), name(file), 16, size if n + 1 < len(needs) else 0)
        for v, version in enumerate(versions):
            table += struct.pack("<IHHII", 0, 0, 0, name(version), 16 if v + 1 < len(versions) else 0)
    strings_at = 64
    needs_at = strings_at + len(strings)
    sections_at = needs_at + len(table)
    sections = bytearray(3 * 64)
    struct.pack_into("<I", sections, 64 + 4, 3)
    struct.pack_into("<QQ", sections, 64 + 24, strings_at, len(strings))
    struct.pack_into("<I", sections, 128 + 4, 0x6ffffffe)
    struct.pack_into("<QQII", sections, 128 + 24, needs_at, len(table), 1, len(needs))
    struct.pack_into("<Q", header, 40, sections_at)
    struct.pack_into("<HH", header, 58, 64, 3)
    return bytes(header + strings + table + sections)


def linux_programs():
    write("elf", "plain_program", elf_program())
    write("elf", "arm_program", elf_program(machine=183))
    write("elf", "thirty_two_bits", elf_program(wide=1, machine=3))
    write("elf", "object_file", elf_program(kind=1))
    write("elf", "glibc_needs", elf_program(needs=[
        ("libc.so.6", ["GLIBC_2.2.5", "GLIBC_2.34", "GLIBC_PRIVATE"]),
        ("libm.so.6", ["GLIBC_2.29"]),
    ]))


def sample_disc():
    """The sample disc's own small files, as a disc author makes them."""
    disc = os.path.join(HERE, "..", "examples", "disc")
    for target, name in [("profile", "Vq_Auto.ini"), ("bitmap", "skin/close.bmp"), ("bitmap", "skin/bottom.bmp"),
                         ("icon", "skin/min.ico")]:
        with open(os.path.join(disc, name), "rb") as f:
            write(target, "sample_disc_" + os.path.basename(name), f.read())


if __name__ == "__main__":
    sample_disc()
    profiles()
    bitmaps()
    icons()
    enhanced_metafiles()
    windows_metafiles()
    linux_programs()
