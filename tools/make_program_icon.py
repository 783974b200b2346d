#!/usr/bin/env python3
"""Draws the program icon: a compact disc standing upright in the slot of a disc drive.

Writes resources/tovrin.ico (one 32x32 image, 4 bits per pixel in the standard
16-colour palette, with a 1-bit mask: a 766-byte file) and resources/tovrin.png (the
same picture for the desktop's icon theme). Run it again after changing the drawing.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from imagefiles import ico_file, info_header, png_bytes, quads  # noqa: E402

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREEN, NAVY, TEAL, SILVER, GRAY, LIME, YELLOW, FUCHSIA, AQUA, WHITE = 0, 2, 4, 6, 7, 8, 10, 11, 13, 14, 15
SIZE = 32
CLEAR = None  # see-through


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = c

    # The drive: a box seen from the front, lit from the top-left.
    top, bottom, left, right = 19, 30, 1, 30
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            put(x, y, SILVER)
    for x in range(left, right + 1):
        put(x, top, WHITE)
        put(x, bottom, BLACK)
        put(x, bottom - 1, GRAY)
    for y in range(top, bottom + 1):
        put(left, y, WHITE)
        put(right, y, BLACK)
        put(right - 1, y, GRAY if y > top else WHITE)
    # The tray slot the disc stands in, a button and the busy light.
    for x in range(5, 27):
        put(x, 22, BLACK)
        put(x, 23, GRAY)
    for x in range(22, 27):
        put(x, 27, GRAY)
    put(4, 27, LIME)
    put(5, 27, LIME)
    put(4, 26, GREEN)
    put(5, 26, GREEN)

    # The disc, upright, its lower edge sunk into the slot.
    cx, cy, r = 15.5, 11.5, 11.2
    for y in range(0, 23):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if d > r:
                continue
            if y >= 22:  # hidden in the slot
                continue
            angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
            if d > r - 1.2:
                c = GRAY
            elif d < 3.2:
                c = CLEAR if d < 2.2 else GRAY
            elif d < 5:
                c = WHITE
            elif 200 <= angle < 230:
                c = AQUA
            elif 230 <= angle < 250:
                c = FUCHSIA
            elif 250 <= angle < 265:
                c = YELLOW
            elif 20 <= angle < 50:
                c = AQUA
            elif 50 <= angle < 65:
                c = WHITE
            else:
                c = SILVER
            put(x, y, c)
    return px


def ico_bytes(px):
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom row first
        row = px[y]
        nibbles = [0 if c is None else c for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (SIZE - 1 - x)
        and_rows.append(struct.pack(">I", bits))
    info = info_header(SIZE, 2 * SIZE, 4, image_size=len(b"".join(xor_rows)) + 4 * SIZE, per_metre=0)
    image = info + quads(*PALETTE) + b"".join(xor_rows) + b"".join(and_rows)
    data = ico_file([(SIZE, SIZE, 16, 4, image)])
    assert len(image) == 744 and len(data) == 766, len(data)
    return data


def png(px):
    rows = [b"".join(bytes(PALETTE[c]) + b"\xff" if c is not None else b"\0\0\0\0" for c in row) for row in px]
    return png_bytes(SIZE, SIZE, rows, level=9)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    px = draw()
    with open(os.path.join(root, "tovrin.ico"), "wb") as f:
        f.write(ico_bytes(px))
    with open(os.path.join(root, "tovrin.png"), "wb") as f:
        f.write(png(px))
    return 0


if __name__ == "__main__":
    sys.exit(main())
