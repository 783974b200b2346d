"""Purpose-made discs for the real-window tests: menu files, solid-colour pictures,
solid-colour pages and marker scripts written into a harness disc folder, and the
design's geometry the tests check against."""

import os
import sys

import harness

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from imagefiles import MAGENTA, Image, bmp_bytes  # noqa: E402,F401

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


def disc_path(disc, relative):
    """The full path of a value of the menu file (backslashes as separators) in a disc."""
    return os.path.join(disc.path, *relative.replace('\\', '/').split('/'))


def write_ini(disc, sections):
    return disc.write('Vq_Auto.ini', ini_text(sections))


def write_bmp(disc, relative, image, bits=24, rle=False):
    return disc.write(relative.replace('\\', '/'), bmp_bytes(image, bits, rle))


def write_page(disc, relative, colour):
    return disc.write(relative.replace('\\', '/'), page_html(colour))


def write_script(disc, relative, text):
    return disc.write(relative.replace('\\', '/'), text, mode=0o755)


class Checks:
    """Collects failed checks so that one start of the program reports all of them."""

    def __init__(self):
        self.failed = []

    def equal(self, actual, expected, what):
        if actual != expected:
            self.failed.append(f'{what}: got {actual}, expected {expected}')

    def true(self, condition, what):
        if not condition:
            self.failed.append(what)

    def done(self):
        assert not self.failed, '\n  ' + '\n  '.join(self.failed)


def framed_picture(width, height, colour, hole=None):
    """A solid picture whose bottom-left pixel is magenta, so magenta is see-through,
    with an optional magenta hole (left, top, width, height) in picture pixels."""
    image = Image(width, height, colour)
    image.set(0, height - 1, MAGENTA)
    if hole:
        image.fill_rect(*hole, MAGENTA)
    return image


def centred_offset(box, picture):
    """Where a centred picture's first column (or row) lies inside its box: the
    difference halved with the fraction dropped toward zero."""
    return int((box - picture) / 2)


def inside(rect, x, y):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height


def main_window(program, timeout=60):
    """The program's main window (by its outer size); on a time-out the failure tells
    which windows the program had, whether it still runs, and what it printed."""
    try:
        return harness.wait_for(lambda: [w for w in program.windows() if (w.width, w.height) == OUTER],
                                timeout=timeout, what='the main window')[0]
    except harness.WaitTimeout as e:
        raise harness.WaitTimeout(f'{e}; windows {program.windows()}, running {program.running()}, '
                                  f'output {program.output()[-1500:]!r}') from None


_started = [0]


def start(display, disc):
    """Starts the program under a name of its own: one instance runs per title and user,
    so a program of another test run on this machine must not count as this one."""
    return start_with(display, disc)


def start_with(display, disc, **options):
    """The same, with the harness's further options for the start."""
    _started[0] += 1
    return display.start(disc, name=f'disc{os.getpid()}-{_started[0]}', **options)
