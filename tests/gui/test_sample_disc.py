"""Real-window test of the bundled sample disc: laid out as tools/run.sh lays it out,
its window must show every skin picture where a composite of the picture files puts
it, the welcome page in the page view and the four entries in the menu list."""

import configparser
import os
import shutil
import subprocess

import discs
import harness
from discs import BOXES, LIST, PAGE_VIEW, CLIENT
from pixels import Shot, close

PAGE_BACKGROUND = (16, 26, 48)    # body colour of the sample pages
CREDIT_PATCH = (204, 214, 232)    # the skin's light tab behind the credit link


def picture_pixels(path):
    """A picture file's size, colour rows and a see-through test, as ImageMagick reads it.
    Bitmaps leave out their bottom-left colour, icons their masked pixels."""
    colour = Shot.parse(subprocess.run(['convert', path, '-alpha', 'off', '-depth', '8', 'ppm:-'],
                                       check=True, capture_output=True).stdout)
    if path.lower().endswith('.ico'):
        alpha = Shot.parse(subprocess.run(['convert', path, '-alpha', 'extract', '-depth', '8', 'ppm:-'],
                                          check=True, capture_output=True).stdout)
        return colour, lambda x, y: alpha.pixel(x, y)[0] == 0
    key = colour.pixel(0, colour.height - 1)
    return colour, lambda x, y: colour.pixel(x, y) == key


def expected_window(folder, values):
    """The client area as the skin should draw it; None in the boxes of metafiles,
    which are not composed here."""
    width, height = CLIENT
    canvas = [[None] * width for _ in range(height)]
    back, _ = picture_pixels(os.path.join(folder, values['back']))
    for y in range(min(height, back.height)):
        for x in range(min(width, back.width)):
            canvas[y][x] = back.pixel(x, y)
    for name in ('bottom', 'logo', 'top', 'close', 'min', 'left', 'center', 'open'):
        if name not in values:
            continue
        left, top, box_w, box_h = BOXES[name]
        if os.path.splitext(values[name])[1].lower() in ('.emf', '.wmf'):
            for y in range(top, min(height, top + box_h)):
                canvas[y][left:left + box_w] = [None] * box_w
            continue
        picture, see_through = picture_pixels(os.path.join(folder, values[name]))
        dx = discs.centred_offset(box_w, picture.width)
        dy = discs.centred_offset(box_h, picture.height)
        for y in range(max(0, dy), min(box_h, dy + picture.height)):
            for x in range(max(0, dx), min(box_w, dx + picture.width)):
                if not see_through(x - dx, y - dy) and top + y < height:
                    canvas[top + y][left + x] = picture.pixel(x - dx, y - dy)
    return canvas


def shows_sample_disc(display, disc, program, shot_name='sample-disc.png'):
    """Checks that the program's window shows the sample disc in `disc` pixel for pixel;
    returns the window and the list's entry bands (top and bottom rows, client pixels)."""
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(os.path.join(disc.path, 'Vq_Auto.ini'))
    values = {k: discs.disc_path(disc, v) for k, v in ini['img'].items() if v}
    title_left, title_top = int(ini['cd title']['left']), int(ini['cd title']['top'])
    window = discs.main_window(program)
    ox, oy = window.x + discs.FRAME, window.y + discs.FRAME
    px, py, pw, ph = PAGE_VIEW

    def page_shown():
        shot = Shot.take(display.name)
        return shot if close(shot.pixel(ox + px + 4, oy + py + ph - 4), PAGE_BACKGROUND, 3) else None
    shot = harness.wait_for(page_shown, timeout=60, what='the welcome page')
    print('screenshot:', shot.save(os.path.join(harness.ARTIFACTS, shot_name)))

    expected = expected_window(disc.path, values)
    skipped = [LIST, PAGE_VIEW,
               (title_left - 4, title_top - 4, 340, 44),   # the title's text
               (575, 464, 54, 16)]                        # the credit link
    wrong = []
    for y in range(CLIENT[1]):
        for x in range(CLIENT[0]):
            if expected[y][x] is None or any(discs.inside(r, x, y) for r in skipped):
                continue
            if shot.pixel(ox + x, oy + y) != expected[y][x]:
                wrong.append((x, y, shot.pixel(ox + x, oy + y), expected[y][x]))
    assert not wrong, f'{len(wrong)} pixels differ from the composed skin, such as {wrong[:8]}'

    # A metafile draws its shapes and nothing else: the rest of its box shows the
    # background (the sample's divider draws in its middle columns only).
    back, _ = picture_pixels(values['back'])
    for name, value in values.items():
        if os.path.splitext(value)[1].lower() not in ('.emf', '.wmf'):
            continue
        left, top, box_w, box_h = BOXES[name]
        edge = [(left + box_w - 1, y) for y in range(top, top + box_h)]
        assert all(shot.pixel(ox + x, oy + y) == back.pixel(x, y) for x, y in edge), f'{name}: its last column'
        drawn = sum(shot.pixel(ox + x, oy + y) != back.pixel(x, y)
                    for y in range(top, top + box_h) for x in range(left + 3, left + box_w))
        assert drawn > box_h, f'{name}: the metafile drew {drawn} pixels'

    # The credit link is readable: dark text on the light tab of the background.
    link = [shot.pixel(ox + x, oy + y) for y in range(468, CLIENT[1]) for x in range(580, 626)]
    assert sum(close(p, CREDIT_PATCH, 8) for p in link) > 200, 'the light tab behind the credit link'
    assert sum(max(p) < 100 for p in link) > 10, 'dark credit link text on its tab'

    lx, ly, lw, lh = LIST
    back = (0x12, 0x18, 0x2A)
    assert shot.pixel(ox + lx + lw // 2, oy + ly + lh - 10) == back, 'list background from the menu file'
    bands = shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, back)
    assert len(bands) == 4, f'four entries in the menu list, found {bands}'
    return window, [(top - oy, bottom - oy) for top, bottom in bands]


def test_sample_disc_shows_its_skin_welcome_page_and_entries():
    with harness.Display() as display:
        disc = display.sample_disc()
        shows_sample_disc(display, disc, discs.start(display, disc))


def test_sample_disc_starts_itself():
    """The medium's `autorun` script, which Linux desktops offer to run on mounting,
    starts the menu beside it; autorun.inf names the Windows program."""
    with harness.Display() as display:
        disc = display.sample_disc()
        shutil.copy2(harness.EXECUTABLE, os.path.join(disc.path, 'tovrin'))
        program = display.start(disc, name='autorun')  # the disc's own script
        window = discs.main_window(program)
        ox, oy = window.x + discs.FRAME, window.y + discs.FRAME
        px, py, pw, ph = PAGE_VIEW
        harness.wait_for(lambda: close(Shot.take(display.name).pixel(ox + px + 4, oy + py + ph - 4),
                                       PAGE_BACKGROUND, 3), timeout=60, what='the welcome page')
        with open(os.path.join(disc.path, 'autorun.inf'), newline='') as f:
            lines = f.read().split('\r\n')
        assert lines[0] == '[autorun]' and 'open=tovrin.exe' in lines and 'icon=tovrin.exe' in lines, lines


if __name__ == '__main__':
    harness.main([test_sample_disc_shows_its_skin_welcome_page_and_entries, test_sample_disc_starts_itself])
