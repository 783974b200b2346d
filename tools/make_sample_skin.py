#!/usr/bin/env python3
"""Draws the sample disc's skin pictures into examples/disc/skin.

Python standard library only; run it again after changing a picture:
    python3 tools/make_sample_skin.py
Shapes are drawn with 4x4 supersampling; see-through parts are magenta, and edge
pixels are blended toward the dark background the picture lies on, never toward
magenta, so no pink fringe shows once the magenta is left out.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from imagefiles import MAGENTA, Image, Metafile, write_bmp, write_ico  # noqa: E402

NIGHT = (16, 24, 44)        # what lies beneath most see-through edges
SAMPLES = [(i + 0.5) / 4 for i in range(4)]


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def quantise(rgb, step):
    return tuple(min(255, round(c / step) * step) for c in rgb)


def coverage(inside, x, y):
    hits = sum(1 for sx in SAMPLES for sy in SAMPLES if inside(x + sx, y + sy))
    return hits / 16


def paint(image, inside, colour_at, edge=NIGHT):
    """Paints a shape: full pixels in colour_at(x, y), edge pixels blended toward
    edge over magenta when the pixel is still see-through."""
    for y in range(image.height):
        for x in range(image.width):
            c = coverage(inside, x, y)
            if c == 0:
                continue
            colour = colour_at(x + 0.5, y + 0.5)
            below = image.get(x, y)
            if below == MAGENTA:
                if c < 0.25:
                    continue
                below = edge
            image.set(x, y, mix(below, colour, c))


def rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def capsule(x0, y0, x1, y1, r):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy or 1)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r
    return inside


def arc(cx, cy, radius, r, start, end):
    """A stroke of half-width r along a circle, angles in degrees, y pointing down."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > r:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def vertical(top_colour, bottom_colour, height):
    return lambda x, y: mix(top_colour, bottom_colour, min(1, max(0, y / height)))


# The pictures --------------------------------------------------------------------

CREDIT_PATCH = (204, 214, 232)   # behind the credit link, which draws black, blue under the pointer


def back():
    """629x480 night-blue gradient with a faint diagonal weave, and a light tab at the
    bottom right where the credit link stands (580, 468); drawn whole."""
    img = Image(629, 480)
    top, bottom = (30, 46, 82), (10, 16, 30)
    for y in range(480):
        base = mix(top, bottom, y / 479)
        for x in range(629):
            lift = 7 if (x + y) % 12 == 0 or (x - y) % 12 == 0 else 0
            glow = max(0, 28 - math.hypot(x - 470, y - 120) / 12)
            img.set(x, y, tuple(min(255, int(c + lift + glow * 0.6)) for c in base))
    paint(img, rounded_rect(574, 465, 628, 486, 5), lambda x, y: CREDIT_PATCH)
    return img


def logo():
    """90x90 compact disc with a rainbow sheen; see-through hole and surround."""
    img = Image(90, 90, MAGENTA)
    cx = cy = 45

    def sheen(x, y):
        a = math.atan2(y - cy, x - cx)
        d = math.hypot(x - cx, y - cy) / 40
        silver = 200 + 40 * math.cos(2 * a)
        hue = (math.sin(3 * a + d * 4) + 1) / 2
        tint = mix((120, 190, 255), (255, 170, 210), hue)
        return quantise(mix((silver, silver, silver + 10), tint, 0.35 + 0.25 * d), 8)

    paint(img, ring(cx, cy, 9, 41), sheen)
    paint(img, ring(cx, cy, 9, 15), lambda x, y: (176, 184, 200))
    paint(img, ring(cx, cy, 39.5, 41), lambda x, y: (236, 240, 248))
    return img


def top():
    """539x90 rounded title panel with a highlight line; see-through around it, and
    at the right, where the minimise and close buttons lie on the background."""
    img = Image(539, 90, MAGENTA)
    panel = vertical((52, 84, 140), (24, 40, 74), 80)
    paint(img, rounded_rect(4, 8, 486, 82, 14), lambda x, y: quantise(panel(x, y), 4))
    paint(img, capsule(20, 11, 470, 11, 0.8), lambda x, y: (130, 168, 230))
    return img


def round_button(face, symbol):
    img = Image(20, 20, MAGENTA)
    paint(img, circle(10, 10, 9.2), lambda x, y: face)
    paint(img, symbol, lambda x, y: (255, 255, 255), edge=face)
    return img


def close_button():
    return round_button((200, 56, 48), union(capsule(6.5, 6.5, 13.5, 13.5, 1.4),
                                             capsule(13.5, 6.5, 6.5, 13.5, 1.4)))


def min_button():
    return round_button((226, 160, 40), capsule(6, 12.5, 14, 12.5, 1.4))


def bottom():
    """629x45 footer band with rounded ends; see-through above and below."""
    img = Image(629, 45, MAGENTA)
    band = vertical((40, 66, 112), (20, 32, 60), 40)
    paint(img, rounded_rect(6, 4, 622, 40, 12), lambda x, y: quantise(band(x, y), 6))
    return img


def left():
    """90x335 side panel with faint stacked disc rings."""
    img = Image(90, 335, MAGENTA)
    panel = vertical((28, 46, 86), (18, 30, 58), 335)
    paint(img, rounded_rect(6, 4, 84, 331, 10), lambda x, y: quantise(panel(x, y), 4))
    for cy in (60, 140, 220, 300):
        paint(img, ring(45, cy, 14, 26), lambda x, y: (44, 70, 122))
        paint(img, ring(45, cy, 4, 7), lambda x, y: (60, 92, 150))
    return img


def center():
    """40x335 divider as a metafile: a glowing rule with a bead at each end; only
    what it draws is drawn, the rest lets the background through."""
    wmf = Metafile(40, 335)
    wmf.no_pen()
    wmf.brush((36, 64, 118))
    wmf.round_rect(17, 6, 27, 330, 10)
    wmf.brush((130, 180, 255))
    wmf.round_rect(20, 8, 24, 328, 4)
    for top in (2, 318):
        wmf.brush((60, 100, 170))
        wmf.ellipse(15, top, 30, top + 15)
        wmf.brush((170, 205, 255))
        wmf.ellipse(19, top + 4, 26, top + 11)
    return wmf


def run_button():
    """105x30 green button with the word Run in white strokes."""
    img = Image(105, 30, MAGENTA)
    face = vertical((76, 196, 110), (28, 128, 64), 30)
    paint(img, rounded_rect(1, 1, 104, 29, 9), face)
    w = 1.5
    letters = union(
        capsule(37, 8, 37, 22, w),                                  # R stem
        capsule(37, 8, 42, 8, w), capsule(37, 15, 42, 15, w),
        arc(42, 11.5, 3.5, w, 270, 90),                            # R bowl
        capsule(41, 15, 46, 22, w),                                # R leg
        capsule(52, 12, 52, 19, w), arc(55, 19, 3, w, 0, 180),     # u
        capsule(58, 12, 58, 22, w),
        capsule(64, 12, 64, 22, w), arc(67, 15, 3, w, 180, 360),   # n
        capsule(70, 15, 70, 22, w))
    paint(img, letters, lambda x, y: (255, 255, 255), edge=(40, 150, 80))
    return img


# Each picture with the form it is stored in: several depths, some run-length encoded,
# an icon for the minimise button and a metafile for the divider.
PICTURES = [
    ('back.bmp', back, dict(bits=8)),
    ('logo.bmp', logo, dict(bits=8)),
    ('top.bmp', top, dict(bits=8, rle=True)),
    ('close.bmp', close_button, dict(bits=4)),
    ('min.ico', min_button, None),
    ('bottom.bmp', bottom, dict(bits=8, rle=True)),
    ('left.bmp', left, dict(bits=8, rle=True)),
    ('center.wmf', center, 'wmf'),
    ('run.bmp', run_button, dict(bits=24)),
]


def reduce_to(image, limit):
    """Fits the picture into a palette of limit entries: the most used colours, kept
    apart from each other, with every other colour mapped to its nearest one."""
    counts = {}
    for row in image.rows:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    if len(counts) <= limit:
        return image
    by_use = sorted(counts, key=lambda c: (-counts[c], c))

    def distance(a, b):
        return sum((a[i] - b[i]) ** 2 for i in range(3))

    spacing = 48 ** 2
    while True:
        palette = [MAGENTA] if MAGENTA in counts else []
        for c in by_use:
            if len(palette) == limit:
                break
            if all(distance(c, p) >= spacing for p in palette):
                palette.append(c)
        if len(palette) == limit or spacing == 0:
            break
        spacing //= 2
    nearest = {}
    for c in counts:
        candidates = [p for p in palette if p != MAGENTA] if c != MAGENTA else [MAGENTA]
        nearest[c] = min(candidates, key=lambda p: distance(c, p))
    for row in image.rows:
        row[:] = [nearest[p] for p in row]
    return image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, '..', 'examples', 'disc', 'skin')
    os.makedirs(out, exist_ok=True)
    for name, draw, form in PICTURES:
        image = draw()
        path = os.path.join(out, name)
        if form is None:
            write_ico(path, image)
            continue
        if form == 'wmf':
            with open(path, 'wb') as f:
                f.write(image.bytes())
            continue
        if form['bits'] < 24:
            reduce_to(image, 1 << form['bits'])
        write_bmp(path, image, **form)
        print(f'{name}: {image.width}x{image.height}, {form}')


if __name__ == '__main__':
    main()
