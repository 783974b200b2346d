"""Writes Windows bitmap (BMP), icon (ICO), metafile (WMF, EMF) and PNG files.

Whole pictures from plain RGB pixel rows (Image, bmp_bytes, ico_bytes, Metafile,
EnhancedMetafile), and the pieces those are made of for files built field by field
(info_header, bmp_file, ico_file, emf_record, emf_file, wmf_record, wmf_file,
png_bytes). Python standard library only. Used by the sample skin and program icon
generators, the fuzz seed writer, the benchmarks and the real-window tests, which
make small purpose-made pictures of their own.
"""

import struct
import zlib

MAGENTA = (255, 0, 255)


class Image:
    """An RGB picture: rows top to bottom, each a list of (r, g, b) tuples."""

    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def set(self, x, y, rgb):
        self.rows[y][x] = rgb

    def fill_rect(self, left, top, width, height, rgb):
        for y in range(max(0, top), min(self.height, top + height)):
            row = self.rows[y]
            for x in range(max(0, left), min(self.width, left + width)):
                row[x] = rgb

    def colours(self):
        return {p for row in self.rows for p in row}


def solid(width, height, rgb):
    return Image(width, height, rgb)


def info_header(width, height, bits, compression=0, image_size=0, colours_used=0, size=40, extra=b'',
                per_metre=2835):
    """A bitmap information header (BITMAPINFOHEADER, or a larger one when size says so,
    its fields past the first 40 bytes from extra, the rest zero); per_metre pixels per
    metre both ways (2835: 72 dpi)."""
    head = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression,
                       image_size, per_metre, per_metre, colours_used, 0)
    return head + extra + b'\0' * (size - 40 - len(extra))


def bmp_file(info, palette, pixels):
    """A bitmap file: the file header, then the information header, palette and pixels."""
    offset = 14 + len(info) + len(palette)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + palette + pixels


def _palette_for(image, limit):
    palette = sorted(image.colours())
    if len(palette) > limit:
        raise ValueError(f'{len(palette)} colours do not fit a palette of {limit}')
    return palette


def quads(*colours):
    """A palette: (r, g, b) colours as the blue, green, red, zero quads files store."""
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)


def pad(row):
    """A row of pixel bytes padded to four bytes, as bitmaps store rows."""
    return row + b'\0' * (-len(row) % 4)


def rows(row, count):
    """count copies of one padded row."""
    return pad(row) * count


def _rows_24(image):
    for row in reversed(image.rows):
        yield pad(b''.join(struct.pack('<BBB', b, g, r) for r, g, b in row))


def _indices(image, palette):
    index = {rgb: i for i, rgb in enumerate(palette)}
    for row in reversed(image.rows):
        yield [index[p] for p in row]


def _pack_8(indices):
    return pad(bytes(indices))


def _pack_4(indices):
    padded = indices + [0] * (len(indices) % 2)
    return pad(bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2)))


def _rle8_row(indices):
    """One row in BI_RLE8: runs as (count, index), other stretches in absolute mode."""
    out = bytearray()
    i, n = 0, len(indices)
    while i < n:
        run = 1
        while i + run < n and run < 255 and indices[i + run] == indices[i]:
            run += 1
        if run >= 3 or n - i < 3:
            out += bytes((run, indices[i]))
            i += run
            continue
        # Gather a literal stretch up to the next run of three or more.
        j = i
        while j < n and j - i < 255:
            if j + 2 < n and indices[j] == indices[j + 1] == indices[j + 2]:
                break
            j += 1
        literal = indices[i:j]
        if len(literal) < 3:
            for value in literal:
                out += bytes((1, value))
        else:
            out += bytes((0, len(literal))) + bytes(literal)
            if len(literal) % 2:
                out += b'\0'
        i = j
    return bytes(out) + b'\0\0'  # end of line


def bmp_bytes(image, bits=24, rle=False):
    """The bytes of a BMP file: 24-bit, or 8/4-bit with a palette, 8-bit optionally RLE8."""
    if bits == 24:
        palette, pixels = [], b''.join(_rows_24(image))
        compression = 0
    elif bits in (8, 4):
        palette = _palette_for(image, 1 << bits)
        rows = list(_indices(image, palette))
        if rle:
            if bits != 8:
                raise ValueError('only 8-bit pictures are run-length encoded here')
            pixels = b''.join(_rle8_row(r) for r in rows)[:-2] + b'\0\1'  # end of bitmap
            compression = 1
        else:
            pack = _pack_8 if bits == 8 else _pack_4
            pixels = b''.join(pack(r) for r in rows)
            compression = 0
    else:
        raise ValueError(f'unsupported depth {bits}')
    header = info_header(image.width, image.height, bits, compression, len(pixels), len(palette))
    return bmp_file(header, quads(*palette), pixels)


def write_bmp(path, image, bits=24, rle=False):
    with open(path, 'wb') as f:
        f.write(bmp_bytes(image, bits, rle))


def ico_bytes(image, key=MAGENTA):
    """The bytes of a one-image icon file: 32-bit colour plus its AND mask; pixels of
    the key colour are masked out (transparent)."""
    w, h = image.width, image.height
    colour = bytearray()
    mask = bytearray()
    for row in reversed(image.rows):
        for r, g, b in row:
            alpha = 0 if (r, g, b) == key else 255
            colour += bytes((b, g, r, alpha)) if alpha else b'\0\0\0\0'
        bits = 0
        line = bytearray()
        for x, p in enumerate(row):
            bits = (bits << 1) | (1 if p == key else 0)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        if w % 8:
            line.append(bits << (8 - w % 8))
        mask += pad(bytes(line))
    header = info_header(w, h * 2, 32, image_size=len(colour) + len(mask))
    return ico_file([(w, h, 0, 32, header + bytes(colour) + bytes(mask))])


def write_ico(path, image, key=MAGENTA):
    with open(path, 'wb') as f:
        f.write(ico_bytes(image, key))


def ico_file(images):
    """An icon file of images given as (width, height, colour_count, bits, image bytes):
    the directory tells each image's size and depth as given."""
    head = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for (w, h, colours, bits, data) in images:
        entries += struct.pack('<BBBBHHII', w % 256, h % 256, colours, 0, 1, bits, len(data), offset + len(blobs))
        blobs += data
    return head + entries + blobs


def icon_image(width, height, bits, palette, colour_rows, mask_rows):
    """An icon image stored as a bitmap: header (height doubled), palette bytes, colour
    rows and AND-mask rows as given."""
    return info_header(width, 2 * height, bits, colours_used=len(palette) // 4, per_metre=0) + palette + \
        colour_rows + mask_rows


def png_bytes(width, height, rgba_rows, level=-1):
    """An 8-bit RGBA PNG of rows of width * 4 bytes each, top to bottom, deflated at level."""
    raw = b''.join(b'\0' + row for row in rgba_rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, level)) + chunk(b'IEND', b''))


def wmf_record(function, params=b''):
    """A Windows metafile record of parameter bytes (padded to whole words)."""
    params += b'\0' * (len(params) % 2)
    return struct.pack('<IH', 3 + len(params) // 2, function) + params


def wmf_file(records, box, inch=96, objects=0):
    """A placeable Windows metafile: box (left, top, right, bottom) in units of which
    inch make an inch, the records and the end record."""
    end = wmf_record(0)
    body = b''.join(records) + end
    largest = max(struct.unpack_from('<I', r)[0] for r in list(records) + [end])
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, objects, largest, 0)
    place = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, *box, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', place):
        checksum ^= word
    return place + struct.pack('<H', checksum) + header + body


def emf_record(kind, params=b''):
    """An enhanced metafile record of parameter bytes (padded to four bytes)."""
    params += b'\0' * (-len(params) % 4)
    return struct.pack('<II', kind, 8 + len(params)) + params


def emf_file(records, bounds, frame, handles, device=(1024, 768), device_mm=(271, 203),
             device_um=(270933, 203200), description=''):
    """An enhanced metafile: bounds in device pixels and frame in 0.01 mm (each left, top,
    right, bottom), the records, the end record; the reference device's size in pixels,
    millimetres and micrometres."""
    body = b''.join(records) + emf_record(14, struct.pack('<III', 0, 16, 20))   # EMR_EOF
    text = description.encode('utf-16-le')
    size = 108 + len(text) + (-(108 + len(text)) % 4)
    head = struct.pack('<II4i4iIIIIHHIII', 1, size, *bounds, *frame, 0x464D4520, 0x10000, size + len(body),
                       len(records) + 2, handles, 0, len(text) // 2, 108 if text else 0, 0)
    head += struct.pack('<2i2iIII2i', *device, *device_mm, 0, 0, 0, *device_um) + text
    return head + b'\0' * (size - len(head)) + body


class Metafile:
    """A placeable Windows metafile built from a few drawing records; logical units are
    pixels (96 to the inch), so the picture's size is its box."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.records = []
        self.objects = 0

    def _record(self, function, *words):
        self.records.append(wmf_record(function, b''.join(struct.pack('<h' if w < 0 else '<H', w) for w in words)))

    @staticmethod
    def _colour(rgb):
        r, g, b = rgb
        return [r | (g << 8), b]          # COLORREF 0x00BBGGRR as two words

    def _select_new(self, function, *words):
        self._record(function, *words)
        index = self.objects
        self.objects += 1
        self._record(0x012D, index)        # META_SELECTOBJECT
        return index

    def no_pen(self):
        return self._select_new(0x02FA, 5, 0, 0, *self._colour((0, 0, 0)))   # PS_NULL

    def brush(self, rgb):
        return self._select_new(0x02FC, 0, *self._colour(rgb), 0)            # BS_SOLID

    def round_rect(self, left, top, right, bottom, corner):
        self._record(0x061C, corner, corner, bottom, right, top, left)       # parameters reversed

    def rectangle(self, left, top, right, bottom):
        self._record(0x041B, bottom, right, top, left)

    def ellipse(self, left, top, right, bottom):
        self._record(0x0418, bottom, right, top, left)

    def bytes(self):
        return wmf_file(self.records, (0, 0, self.width, self.height), 96, self.objects)


class EnhancedMetafile:
    """An enhanced metafile built from raw records; its frame is width x height pixels
    at 96 to the inch, on a 96-dpi reference device, so one logical unit is one pixel."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.records = []
        self.handles = 1   # the object table's reserved slot 0

    def record(self, kind, params):
        """A record of that type with its parameter bytes (padded to four bytes)."""
        self.records.append(emf_record(kind, params))

    def bytes(self):
        # The frame in 0.01 mm: a picture of width pixels is width * 2540 / 96 wide.
        frame = (0, 0, round(self.width * 2540 / 96), round(self.height * 2540 / 96))
        return emf_file(self.records, (0, 0, self.width - 1, self.height - 1), frame, self.handles)


def rle8_solid(side, index=0):
    """The BI_RLE8 rows of a side x side bitmap of one palette index, without building
    the picture: runs of 255, the rest, an end of line; an end of bitmap last."""
    row = bytes((255, index)) * (side // 255) + (bytes((side % 255, index)) if side % 255 else b'') + b'\0\0'
    return row * (side - 1) + row[:-2] + b'\0\1'


def pattern_brush_bomb(count, side=4096):
    """An enhanced metafile of `count` pattern brushes (EMR_CREATEDIBPATTERNBRUSHPT),
    each a side x side run-length (BI_RLE8) bitmap of one colour kept in its own slot,
    selected and used to fill a small rectangle: a few kilobytes of file per 16 million
    pixels of brush."""
    emf = EnhancedMetafile(100, 100)
    bits = rle8_solid(side)
    info = info_header(side, side, 8, 1, len(bits), 2, per_metre=0) + quads((0, 0, 255), (0, 255, 0))
    for i in range(count):
        slot = 1 + i
        head = struct.pack('<IIIIII', slot, 0, 32, len(info), 32 + len(info), len(bits))
        emf.record(94, head + info + bits)                                     # EMR_CREATEDIBPATTERNBRUSHPT
        emf.record(37, struct.pack('<I', slot))                                # EMR_SELECTOBJECT
        emf.record(43, struct.pack('<4i', 10, 10, 90, 90))                     # EMR_RECTANGLE
    emf.handles = count + 1
    return emf.bytes()
