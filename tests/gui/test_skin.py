"""Real-window tests of the skinned window: every picture at its centred place with its
see-through colour left out, the background unkeyed at the top-left, the window's
size and place, the start page, the list's colours, the title's place, and a set-up
that fails at the logo."""

import os

import discs
import harness
from discs import BOXES, LIST, PAGE_VIEW, Image, framed_picture
from pixels import Shot, close

BACK = (40, 90, 160)
KEY = (250, 220, 30)      # the background picture's bottom-left colour, drawn all the same
START = (0, 160, 80)
# name: (picture colour, file, depth, run-length encoded)
PICTURES = {
    'logo': ((230, 60, 60), 'skin\\logo.bmp', 4, False),
    'top': ((60, 200, 90), 'skin\\top.bmp', 8, True),
    'close': ((250, 140, 0), 'skin\\close.bmp', 8, False),
    'min': ((0, 200, 220), 'skin\\min.bmp', 24, False),
    'bottom': ((150, 80, 200), 'skin\\bottom.bmp', 8, True),
    'left': ((120, 120, 30), 'skin\\left.bmp', 8, False),
    'center': ((200, 200, 255), 'skin\\center.bmp', 4, False),
}
RUN = (20, 20, 20)
RUN_EDGE = (255, 160, 200)   # column 2 and row 2 of the oversized run picture
RUN_SIZE = (110, 35)         # 5 wider and 5 taller than its box: cut 2 left/top, 3 right/bottom
# What lies beneath each picture's see-through pixels and margins.
BENEATH = {'logo': BACK, 'top': BACK, 'close': PICTURES['top'][0], 'min': PICTURES['top'][0],
           'bottom': BACK, 'left': BACK, 'center': BACK, 'open': PICTURES['bottom'][0]}


def picture_size(name):
    """Each picture is 5 narrower and 7 lower than its box: odd margins both ways."""
    _, _, width, height = BOXES[name]
    return width - 5, height - 7


def hole_of(width, height):
    return (width // 2 - 4, height // 2 - 3, 8, 6)


def write_skin_disc(disc):
    back = Image(629, 476, BACK)
    back.fill_rect(0, 470, 100, 6, KEY)
    discs.write_bmp(disc, 'skin\\back.bmp', back)
    img = [('back', 'skin\\back.bmp')]
    for name, (colour, path, bits, rle) in PICTURES.items():
        width, height = picture_size(name)
        discs.write_bmp(disc, path, framed_picture(width, height, colour, hole_of(width, height)), bits, rle)
        img.append((name, path))
    run = framed_picture(*RUN_SIZE, RUN, hole_of(*RUN_SIZE))
    run.fill_rect(2, 0, 1, RUN_SIZE[1] - 1, RUN_EDGE)
    run.fill_rect(0, 2, RUN_SIZE[0], 1, RUN_EDGE)
    discs.write_bmp(disc, 'skin\\run.bmp', run)
    img.append(('open', 'skin\\run.bmp'))
    discs.write_page(disc, 'pages\\start.htm', START)
    sections = discs.plain_sections(title_top=60, title_left=300)   # empty title: draws nothing
    sections.update({'img': img, 'start': [('start', 'pages\\start.htm')]})
    discs.write_ini(disc, sections)


def expected_pixels():
    """(client x, client y, colour, what) for each picture: its first and last pixel,
    the pixels just outside them, its see-through bottom-left pixel and hole."""
    checks = []
    for name in PICTURES:
        colour = PICTURES[name][0]
        left, top, box_w, box_h = BOXES[name]
        width, height = picture_size(name)
        x0 = left + discs.centred_offset(box_w, width)
        y0 = top + discs.centred_offset(box_h, height)
        x1, y1 = x0 + width - 1, y0 + height - 1
        hx, hy, hw, hh = hole_of(width, height)
        beneath = BENEATH[name]
        checks += [
            (x0, y0, colour, f'{name}: first pixel'),
            (x0 - 1, y0, beneath, f'{name}: left margin'),
            (x0, y0 - 1, beneath, f'{name}: top margin'),
            (x1, y1, colour, f'{name}: last pixel'),
            (x1 + 1, y1, beneath, f'{name}: right margin'),
            (x1, y1 + 1, beneath, f'{name}: bottom margin'),
            (x0, y1, beneath, f'{name}: see-through bottom-left pixel'),
            (x0 + hx + hw // 2, y0 + hy + hh // 2, beneath, f'{name}: see-through hole'),
        ]
    left, top, box_w, box_h = BOXES['open']
    checks += [
        (left, top + 10, RUN_EDGE, 'run: first column is picture column 2'),
        (left + 10, top, RUN_EDGE, 'run: first row is picture row 2'),
        (left - 1, top + 10, BENEATH['open'], 'run: nothing left of its box'),
        (left + 10, top - 1, BENEATH['open'], 'run: nothing above its box'),
        (left + box_w - 1, top + box_h - 1, RUN, 'run: last pixel of its box'),
        (left + box_w, top + box_h - 1, BENEATH['open'], 'run: nothing right of its box'),
        (left + box_w - 1, top + box_h, BENEATH['open'], 'run: nothing below its box'),
    ]
    rx, ry, rw, rh = hole_of(*RUN_SIZE)
    checks.append((left - 2 + rx + rw // 2, top - 2 + ry + rh // 2, BENEATH['open'], 'run: see-through hole'))
    # Points under the menu list or the page view show those, not the pictures.
    return [c for c in checks if not discs.inside(LIST, c[0], c[1]) and not discs.inside(PAGE_VIEW, c[0], c[1])]


def client_origin(window):
    window.refresh()
    return window.x + discs.FRAME, window.y + discs.FRAME


def keep(shot, name):
    path = shot.save(os.path.join(harness.ARTIFACTS, name))
    print('screenshot:', path)


def test_skinned_window_pictures_background_start_page_and_place():
    with harness.Display() as display:
        disc = display.disc()
        write_skin_disc(disc)
        program = discs.start(display, disc)
        window = discs.main_window(program)
        ox, oy = client_origin(window)
        px, py, pw, ph = PAGE_VIEW

        def start_page_shown():
            shot = Shot.take(display.name)
            return shot if close(shot.pixel(ox + px + pw // 2, oy + py + ph // 2), START, 3) else None
        shot = harness.wait_for(start_page_shown, timeout=60, what='the start page')
        keep(shot, 'skin-disc.png')

        def at(x, y):
            return shot.pixel(ox + x, oy + y)
        checks = discs.Checks()
        checks.equal((window.width, window.height), discs.OUTER, 'outer size')
        checks.equal((window.x, window.y), ((1024 - 637) // 2, (768 - 488) // 2), 'centred on the screen')
        for x, y, colour, what in expected_pixels():
            checks.equal(at(x, y), colour, f'{what} at {(x, y)}')
        checks.equal(at(0, 0), BACK, 'background at the top-left of the client area')
        checks.equal(at(50, 472), KEY, "background's bottom-left colour is drawn, not see-through")
        checks.equal(at(300, 472), BACK, 'background')
        checks.equal(at(628, 475), BACK, "background's last column and row")
        for x in (0, 300, 628):
            checks.true(at(x, 476) not in (BACK, KEY), f'window colour below a 476-high background at {x}')
        for x, y in ((px + 20, py + 20), (px + pw - 30, py + ph - 20)):
            checks.true(close(at(x, y), START, 3), f'start page fills the page view at {(x, y)}: {at(x, y)}')
        checks.done()


GREY = (70, 70, 70)
# (title colour value, its RGB, title left, top, list back value, RGB, list font value, RGB)
COLOUR_CASES = [
    ('clRed', (255, 0, 0), 110, 30,
     'clYellow', (255, 255, 0), discs.decimal_colour((128, 0, 64)), (128, 0, 64)),
    (discs.hex_colour((0, 128, 255)), (0, 128, 255), 200, 12,
     discs.hex_colour((192, 224, 240)), (192, 224, 240), 'clMaroon', (128, 0, 0)),
    (discs.decimal_colour((255, 128, 0)), (255, 128, 0), 150, 47,
     discs.decimal_colour((48, 48, 48)), (48, 48, 48), discs.hex_colour((255, 255, 0)), (255, 255, 0)),
]


def test_list_colours_as_names_decimals_and_hex_and_title_at_its_place():
    offsets = []
    checks = discs.Checks()
    for n, (title_value, title_rgb, left, top, back_value, back_rgb, font_value, font_rgb) in enumerate(COLOUR_CASES):
        with harness.Display() as display:
            disc = display.disc()
            discs.write_bmp(disc, 'back.bmp', Image(629, 480, GREY))
            sections = discs.plain_sections(title_colour=title_value, title_top=top, title_left=left,
                                            title_text='HHHH', title_size=16, list_back=back_value,
                                            list_colour=font_value, list_size=16)
            sections.update({'img': [('back', 'back.bmp')], 'menu': [('a', 'MMMM'), ('b', 'WWWW')]})
            discs.write_ini(disc, sections)
            program = discs.start(display, disc)
            ox, oy = client_origin(discs.main_window(program))
            lx, ly, lw, lh = LIST

            def drawn():
                shot = Shot.take(display.name)
                return shot if shot.count(ox + lx + 4, oy + ly + 4, lw - 8, 80, font_rgb, 2) >= 10 else None
            try:
                shot = harness.wait_for(drawn, timeout=60, what=f'list entries in {font_value}')
            except harness.WaitTimeout as e:
                shot = Shot.take(display.name)
                checks.failed.append(f'case {n}: {e}')
            keep(shot, f'colours-{n}.png')
            case = f'case {n} (back {back_value}, font {font_value}, title {title_value})'
            checks.equal(shot.pixel(ox + lx + lw // 2, oy + ly + lh - 20), back_rgb, f'{case}: list background')
            box = shot.bounding_box(ox, oy, 629, 90, title_rgb, 2)
            if box is None:
                checks.failed.append(f'{case}: no title pixels')
                continue
            dx, dy = box[0] - ox - left, box[1] - oy - top
            checks.true(0 <= dx <= 6 and 0 <= dy <= 14, f'{case}: title drawn at offset {(dx, dy)} from its place')
            offsets.append((dx, dy))
    checks.true(len(set(offsets)) <= 1, f'the title moves by other amounts than its place: {offsets}')
    checks.done()


def test_failing_logo_shows_the_error_box_then_a_window_with_only_the_background():
    with harness.Display(wm=True) as display:
        disc = display.disc()
        discs.write_bmp(disc, 'skin\\back.bmp', Image(629, 480, BACK))
        discs.write_bmp(disc, 'skin\\top.bmp', framed_picture(539, 90, (60, 200, 90)))
        discs.write_page(disc, 'start.htm', START)
        sections = discs.plain_sections(title_text='Never shown', title_top=30, title_left=110)
        sections.update({'img': [('back', 'skin\\back.bmp'), ('logo', 'skin\\logo.JPG'),
                                 ('top', 'skin\\top.bmp')],
                         'start': [('start', 'start.htm')], 'menu': [('a', 'Never listed')]})
        discs.write_ini(disc, sections)
        program = discs.start(display, disc)

        box = program.wait_window(timeout=60)
        assert (box.width, box.height) != discs.OUTER, f'the error box comes first, not {box}'
        text = display.copy_box_text(box)
        assert 'Unknown picture file extension (.JPG)' in text, text
        keep(Shot.take(display.name), 'badlogo-error-box.png')
        assert len(program.windows()) == 1, 'the main window waits until the box is closed'
        display.key('Return')

        window = discs.main_window(program)
        ox, oy = client_origin(window)
        shot = Shot.take(display.name)
        keep(shot, 'badlogo-window.png')
        checks = discs.Checks()
        for x, y, what in ((45, 45, 'logo box'), (300, 45, 'top strip and title'), (45, 200, 'left strip'),
                           (300, 450, 'bottom strip'), (550, 445, 'run button')):
            checks.equal(shot.pixel(ox + x, oy + y), BACK, f'only the background at the {what}')
        lx, ly, lw, lh = LIST
        checks.equal(shot.bands(ox + lx + 4, oy + ly + 4, lw - 8, lh - 8, (255, 255, 255)), [],
                     'the menu list stays empty, in its designed white')
        checks.done()


if __name__ == '__main__':
    harness.main([
        test_skinned_window_pictures_background_start_page_and_place,
        test_list_colours_as_names_decimals_and_hex_and_title_at_its_place,
        test_failing_logo_shows_the_error_box_then_a_window_with_only_the_background,
    ])
