"""Real-window test of a screen scaled by two (GDK_SCALE=2): the window is twice as
large in device pixels with every control at twice its place, a bitmap's pixels are
2 x 2 blocks with its see-through colour still exact, a metafile is played at the
device's resolution (a sharp vertical edge, a round shape not made of blocks), the
title's text has its own finer pixels, and a click at the close button's scaled place
closes the window: the program itself still works in its 96-dpi units."""

import os

import discs
import harness
from discs import BOXES, FRAME, MAGENTA, Image
from imagefiles import Metafile

EMPTY = (150, 70)               # a client point where only the window's colour shows
RED, BLUE, GREEN, LIME = (200, 30, 30), (30, 30, 200), (0, 128, 0), (0, 255, 0)
LOGO = Image(10, 8, RED)        # a chequer with see-through pixels in the corner and inside
for y in range(LOGO.height):
    for x in range(LOGO.width):
        if (x + y) % 2:
            LOGO.set(x, y, BLUE)
LOGO.set(0, LOGO.height - 1, MAGENTA)
LOGO.set(4, 3, MAGENTA)
DIVIDER = (20, 100)             # the metafile's size: a bar and a disc in the divider box
BAR = (5, 0, 15, 60)            # left, top, right, bottom in the metafile
TITLE = (300, 30)


def divider_metafile():
    meta = Metafile(*DIVIDER)
    meta.no_pen()
    meta.brush(GREEN)
    meta.rectangle(*BAR)
    meta.ellipse(2, 66, 18, 96)
    return meta.bytes()


def make_disc(display):
    disc = display.disc()
    sections = discs.plain_sections(title_colour='clLime', title_left=TITLE[0], title_top=TITLE[1],
                                    title_text='Hallo', title_size=14)
    sections['img'] = [('logo', 'skin\\logo.bmp'), ('center', 'skin\\divider.wmf'),
                       ('min', ''), ('open', '')]
    discs.write_ini(disc, sections)
    discs.write_bmp(disc, 'skin\\logo.bmp', LOGO)
    disc.write('skin/divider.wmf', divider_metafile())
    return disc


def look(display, scale):
    """The program started at a scale, with its client area's origin and a screenshot."""
    display.env['GDK_SCALE'] = str(scale)
    program = discs.start(display, make_disc(display))
    size = (discs.OUTER[0] * scale, discs.OUTER[1] * scale)
    window = harness.wait_for(lambda: [w for w in program.windows() if (w.width, w.height) == size],
                              timeout=60, what=f'a window of {size} at scale {scale}')[0]
    origin = (window.x + FRAME * scale, window.y + FRAME * scale)
    tx, ty = origin[0] + TITLE[0] * scale, origin[1] + TITLE[1] * scale

    def painted():
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, f'scale-{scale}.png'))
        return shot if shot.count(tx, ty, 60 * scale, 25 * scale, LIME, 40) else None
    shot = harness.wait_for(painted, timeout=30, what=f'the title at scale {scale}')
    print('screenshot:', shot.path)
    return program, shot, origin


def window_colour(shot, origin, scale):
    return shot.pixel(origin[0] + EMPTY[0] * scale, origin[1] + EMPTY[1] * scale)


def title_pixels(shot, origin, scale):
    """The pixels of the title's box that are not the window's colour."""
    WINDOW = window_colour(shot, origin, scale)
    box = (origin[0] + (TITLE[0] - 5) * scale, origin[1] + (TITLE[1] - 5) * scale, 90 * scale, 35 * scale)
    return [(x, y) for y in range(box[1], box[1] + box[3]) for x in range(box[0], box[0] + box[2])
            if shot.pixel(x, y) != WINDOW]


def made_of_blocks(shot, points, origin):
    """Whether every 2 x 2 block of device pixels (counted from the client area's
    origin) that holds one of the points is of one colour, as a drawing made at the
    design's resolution and enlarged would be."""
    for x, y in points:
        bx, by = x - (x - origin[0]) % 2, y - (y - origin[1]) % 2
        if len({shot.pixel(bx + i, by + j) for i in (0, 1) for j in (0, 1)}) > 1:
            return False
    return True


def test_scaled_by_two_the_window_doubles_with_sharp_text_and_metafiles_and_whole_pixel_pictures():
    with harness.Display(size='2048x1536x24') as display:
        program, shot1, origin1 = look(display, 1)
        text1 = title_pixels(shot1, origin1, 1)
        program.stop()
        program, shot, (ox, oy) = look(display, 2)
        checks = discs.Checks()
        WINDOW = window_colour(shot, (ox, oy), 2)
        # The bitmap: each pixel a 2 x 2 block at twice its place; see-through pixels
        # show exactly the window's colour.
        left, top, width, height = BOXES['logo']
        px, py = left + discs.centred_offset(width, LOGO.width), top + discs.centred_offset(height, LOGO.height)
        for y in range(LOGO.height):
            for x in range(LOGO.width):
                want = WINDOW if LOGO.get(x, y) == MAGENTA else LOGO.get(x, y)
                got = {shot.pixel(ox + 2 * (px + x) + i, oy + 2 * (py + y) + j) for i in (0, 1) for j in (0, 1)}
                checks.equal(got, {want}, f'logo pixel {x},{y}')
        checks.equal(shot.pixel(ox + 2 * px - 1, oy + 2 * py), WINDOW, 'nothing left of the logo')

        # The metafile: across the bar's left edge only the window's colour and the
        # bar's, the edge on the device column of twice its place.
        left, top, width, height = BOXES['center']
        mx, my = left + discs.centred_offset(width, DIVIDER[0]), top + discs.centred_offset(height, DIVIDER[1])
        row = oy + 2 * (my + 30)
        across = [shot.pixel(ox + 2 * (mx + BAR[0]) + d, row) for d in range(-6, 6)]
        checks.true(set(across) == {WINDOW, GREEN} and across == sorted(across, key=lambda p: p == GREEN),
                    f'the bar\'s left edge is sharp: {across}')
        checks.true(across[5] == WINDOW and across[7] == GREEN, f'the edge at twice its place: {across}')
        disc_edge = [(x, y) for y in range(oy + 2 * (my + 66), oy + 2 * (my + 96))
                     for x in range(ox + 2 * mx, ox + 2 * (mx + 20))
                     if shot.pixel(x, y) == GREEN and shot.pixel(x - 1, y) != GREEN]
        checks.true(disc_edge, 'the disc is drawn')
        checks.true(set(shot.pixel(x - 1, y) for x, y in disc_edge) <= {WINDOW}, 'the disc has no blended edge')
        checks.true(not made_of_blocks(shot, disc_edge, (ox, oy)), 'the disc is drawn at the device\'s resolution')

        # The title: more pixels than at scale 1, and finer than 2 x 2 blocks.
        text2 = title_pixels(shot, (ox, oy), 2)
        checks.true(len(text2) > 3 * len(text1), f'title pixels: {len(text2)} at scale 2, {len(text1)} at scale 1')
        checks.true(not made_of_blocks(shot, text2, (ox, oy)), 'the title is drawn at the device\'s resolution')
        checks.done()

        # Hit tests keep the design's units: the close button at twice its place.
        left, top, width, height = BOXES['close']
        display.click(ox + 2 * (left + width // 2), oy + 2 * (top + height // 2))
        assert program.wait_exit(10) == 0


if __name__ == '__main__':
    harness.main([test_scaled_by_two_the_window_doubles_with_sharp_text_and_metafiles_and_whole_pixel_pictures])
