"""Purpose-made discs for the real-window tests: a menu file, solid-colour pictures,
solid-colour pages and marker scripts, laid out in a folder with the program."""

import os
import shutil
import stat
import sys

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from imagefiles import MAGENTA, Image, write_bmp, write_ico  # noqa: E402,F401

# Boxes of the window's design in client pixels: left, top, width, height.
BOXES = {
    'back': (0, 0, 629, 488),
    'bottom': (0, 425, 629, 45),
    'logo': (0, 0, 90, 90),
    'top': (90, 0, 539, 90),
    'close': (607, 5, 20, 20),
    'min': (584, 5, 20, 20),
    'left': (0, 90, 90, 335),
    'center': (264, 90, 40, 335),
    'open': (505, 432, 105, 30),
}
LIST = (90, 90, 177, 335)
PAGE_VIEW = (304, 90, 325, 335)
CLIENT = (629, 480)
FRAME = 4
OUTER = (637, 488)

SECTION_ORDER = ['img', 'cd title', 'menu font', 'start', 'menu', 'links', 'files']


def hex_colour(rgb):
    """An RGB triple as the configuration file's hex colour code (blue in the high byte)."""
    r, g, b = rgb
    return f'${b:02X}{g:02X}{r:02X}'


def decimal_colour(rgb):
    r, g, b = rgb
    return str(r | (g << 8) | (b << 16))


def ini_text(sections):
    """The text of a menu file: sections as {name: [(key, value), ...]}, in a fixed order,
    with Windows line ends as a disc made on Windows has them."""
    lines = []
    names = [s for s in SECTION_ORDER if s in sections] + [s for s in sections if s not in SECTION_ORDER]
    for name in names:
        lines.append(f'[{name}]')
        lines += [f'{k}={v}' for k, v in sections[name]]
        lines.append('')
    return '\r\n'.join(lines)


def plain_sections(title_colour='clRed', title_top=30, title_left=110, title_text='',
                   title_size=11, list_back='clWhite', list_colour='clNavy', list_size=12):
    """The sections every set-up needs to get through "cd title" and "menu font"."""
    return {
        'cd title': [('text', title_text), ('color', title_colour), ('name', 'DejaVu Sans'),
                     ('size', str(title_size)), ('top', str(title_top)), ('left', str(title_left))],
        'menu font': [('back', list_back), ('color', list_colour), ('name', 'DejaVu Sans'),
                      ('size', str(list_size))],
    }


def page_html(colour, title='page'):
    """A self-contained page filled with one colour, easy to find in a screenshot."""
    r, g, b = colour
    return ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title>'
            '<style>html,body{margin:0;height:100%%;background:rgb(%d,%d,%d)}</style>'
            '</head><body></body></html>' % (title, r, g, b))


def marker_script(marker_path):
    """A script that appends one line to a marker file each time it runs."""
    return '#!/bin/sh\necho ran >> "%s"\n' % marker_path


class Disc:
    """A disc folder: the program copied in beside its menu file and everything the
    menu names. Files are written with write_* before start."""

    def __init__(self, folder, program):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.program = os.path.join(folder, 'tovrin')
        # A copy, not a link: the program finds its menu file beside its own real path.
        shutil.copy2(program, self.program)

    def path(self, relative):
        return os.path.join(self.folder, *relative.replace('\\', '/').split('/'))

    def write(self, relative, data, executable=False):
        target = self.path(relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        mode = 'wb' if isinstance(data, bytes) else 'w'
        with open(target, mode) as f:
            f.write(data)
        if executable:
            os.chmod(target, os.stat(target).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
        return target

    def write_ini(self, sections):
        return self.write('Vq_Auto.ini', ini_text(sections))

    def write_bmp(self, relative, image, bits=24, rle=False):
        target = self.path(relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        write_bmp(target, image, bits, rle)
        return target

    def write_page(self, relative, colour):
        return self.write(relative, page_html(colour))


def copy_tree(source, folder):
    """Copies a whole disc (such as the sample disc) into folder."""
    shutil.copytree(source, folder, dirs_exist_ok=True)


def framed_picture(width, height, colour, hole=None):
    """A solid picture whose bottom-left pixel is magenta, so magenta is see-through,
    with an optional magenta hole (left, top, width, height) in picture pixels."""
    image = Image(width, height, colour)
    image.set(0, height - 1, MAGENTA)
    if hole:
        image.fill_rect(*hole, MAGENTA)
    return image


def wait_until(condition, timeout=20, interval=0.1, what='the condition'):
    """Polls condition until it gives a true value, which is returned; fails after timeout."""
    import time
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out after {timeout}s waiting for {what}')
        time.sleep(interval)


def centred_offset(box, picture):
    """Where a centred picture's first column (or row) lies inside its box: the
    difference halved with the fraction dropped toward zero."""
    return int((box - picture) / 2)


def inside(rect, x, y):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height
