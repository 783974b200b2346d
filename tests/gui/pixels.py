"""Reading screenshots: the whole screen of a display as RGB pixels, and the
searches the real-window tests make in them (colours, boxes, text rows)."""

import os
import subprocess


class Shot:
    """One screenshot: pixels by screen position, saved as PNG when asked."""

    def __init__(self, width, height, data, ppm):
        self.width = width
        self.height = height
        self._data = data
        self._ppm = ppm

    @classmethod
    def take(cls, display):
        ppm = subprocess.run(['import', '-display', display, '-window', 'root', '-depth', '8', 'ppm:-'],
                             check=True, capture_output=True, timeout=30).stdout
        return cls.parse(ppm)

    @classmethod
    def parse(cls, ppm):
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b'#':
                pos = ppm.index(b'\n', pos)
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b'P6' or fields[3] != b'255':
            raise ValueError('expected an 8-bit P6 picture')
        width, height = int(fields[1]), int(fields[2])
        pos += 1
        return cls(width, height, ppm[pos:pos + width * height * 3], ppm)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self._data[i:i + 3])

    def save(self, path):
        """Saves as PNG (ImageMagick converts) so the file tool can show it."""
        os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
        subprocess.run(['convert', 'ppm:-', path], input=self._ppm, check=True, timeout=30)
        return path

    def region(self, left, top, width, height):
        """The pixels of a box, row by row."""
        return [[self.pixel(x, y) for x in range(left, left + width)]
                for y in range(top, top + height)]

    def count(self, left, top, width, height, colour, tolerance=0):
        return sum(1 for row in self.region(left, top, width, height)
                   for p in row if close(p, colour, tolerance))

    def bounding_box(self, left, top, width, height, colour, tolerance=0):
        """(left, top, right, bottom) of the pixels of a colour inside a box, inclusive,
        in screen pixels; None when there are none."""
        xs, ys = [], []
        for y in range(top, top + height):
            for x in range(left, left + width):
                if close(self.pixel(x, y), colour, tolerance):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)

    def bands(self, left, top, width, height, background, tolerance=8):
        """Row ranges (first, last) inside a box whose pixels are not all background:
        the lines of text in a list."""
        found, start = [], None
        for y in range(top, top + height):
            busy = any(not close(self.pixel(x, y), background, tolerance)
                       for x in range(left, left + width))
            if busy and start is None:
                start = y
            if not busy and start is not None:
                found.append((start, y - 1))
                start = None
        if start is not None:
            found.append((start, top + height - 1))
        return found


def close(a, b, tolerance=0):
    return all(abs(a[i] - b[i]) <= tolerance for i in range(3))
