"""Real-window tests of what the run button starts: a program gets none of the menu's
open files, only standard input, output and error; a document that merely carries an
execute bit (as every file on some discs does), or that the system refuses to run,
opens in the default application; whatever starts sees the user's environment, not
the settings the menu made for itself."""

import os

import discs
import harness

# Lists the descriptors it holds open into a file beside itself.
LIST_DESCRIPTORS = '''#!/usr/bin/env python3
import os

def is_open(fd):
    try:
        os.fstat(fd)
        return True
    except OSError:
        return False

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'descriptors.txt'), 'w') as out:
    held = [fd for fd in range(4096) if is_open(fd) and fd != out.fileno()]
    out.write(' '.join(map(str, held)))
'''


def test_a_program_gets_no_open_file_and_a_document_with_execute_bit_opens_as_a_document():
    with harness.Display() as display:
        home = display.private_home()
        disc = display.disc()
        discs.write_script(disc, 'tools/list-descriptors.py', LIST_DESCRIPTORS)
        notes = disc.write('notes.txt', 'Read me first.\n', mode=0o755)
        discs.write_bmp(disc, 'open.bmp', discs.Image(105, 30, (40, 180, 80)))

        def menu(run):
            # Nothing is selected, so the run button runs the entry of key "-1".
            sections = discs.plain_sections()
            sections.update({'img': [('open', 'open.bmp')], 'files': [('-1', run)]})
            discs.write_ini(disc, sections)

        menu('tools\\list-descriptors.py')
        program = discs.start(display, disc)
        window = discs.main_window(program)
        left, top, width, height = discs.BOXES['open']

        def press_run(dx):
            window.refresh()
            display.click(window.x + discs.FRAME + left + width // 2 + dx, window.y + discs.FRAME + top + height // 2)

        # The two presses land far apart: a quick second press on the same spot would be
        # the second half of a double click, which arms no click.
        press_run(-30)
        listing = os.path.join(disc.path, 'tools', 'descriptors.txt')
        harness.wait_for(lambda: os.path.exists(listing) and os.path.getsize(listing) > 0, timeout=30,
                         what='the started program to list its descriptors')
        with open(listing) as f:
            assert f.read().split() == ['0', '1', '2']

        menu('notes.txt')              # read again at the next press
        press_run(30)
        # The opener gets a local file by its path or by its address.
        given = (notes, 'file://' + notes)
        harness.wait_for(lambda: home.opened(), timeout=30, what='the default application to get the notes')
        assert len(home.opened()) == 1 and home.opened()[0] in given, home.opened()
        assert program.running()


# Writes its environment beside itself.
WRITE_ENVIRONMENT = '#!/bin/sh\nenv -0 > "$(dirname "$0")/environment"\n'

# The user's own settings of variables the menu sets for itself: one the user set, two
# the user did not; and one the menu does not touch.
USER_ENVIRONMENT = {'GSETTINGS_BACKEND': 'dconf', 'MESA_SHADER_CACHE_DISABLE': None, 'GST_REGISTRY_1_0': None,
                    'TOVRIN_TEST_USER_SETTING': 'kept'}


def assert_users_environment(environment, who):
    for name, value in USER_ENVIRONMENT.items():
        assert environment.get(name) == value, f'{who} got {name}={environment.get(name)!r}, not {value!r}'


def test_started_entries_see_the_users_environment_and_a_file_the_system_refuses_opens_as_a_document():
    with harness.Display() as display:
        home = display.private_home()
        disc = display.disc()
        discs.write_script(disc, 'tools/environment.sh', WRITE_ENVIRONMENT)
        # The system refuses to run it with EACCES, as it refuses any program on a disc
        # mounted without the right to run programs: its interpreter is no program.
        disc.write('tools/plain.dat', 'data\n')
        refused = disc.write('refused.txt', '#!%s\nRead me.\n' % os.path.join(disc.path, 'tools', 'plain.dat'),
                             mode=0o755)
        discs.write_bmp(disc, 'open.bmp', discs.Image(105, 30, (40, 180, 80)))

        def menu(run):
            sections = discs.plain_sections()
            sections.update({'img': [('open', 'open.bmp')], 'files': [('-1', run)]})
            discs.write_ini(disc, sections)

        menu('tools\\environment.sh')
        program = display.start(disc, name='env%d' % os.getpid(), env=USER_ENVIRONMENT)
        window = discs.main_window(program)
        left, top, width, height = discs.BOXES['open']

        def press_run(dx):
            window.refresh()
            display.click(window.x + discs.FRAME + left + width // 2 + dx, window.y + discs.FRAME + top + height // 2)

        press_run(-30)
        written = os.path.join(disc.path, 'tools', 'environment')
        harness.wait_for(lambda: os.path.exists(written) and os.path.getsize(written) > 0, timeout=30,
                         what='the started program to write its environment')
        assert_users_environment(harness.read_environment(written), 'a program started directly')

        menu('refused.txt')
        press_run(30)
        harness.wait_for(lambda: home.opened(), timeout=30, what='the default application to get the refused file')
        assert home.opened()[0] in (refused, 'file://' + refused), home.opened()
        assert_users_environment(home.opened_environment(), 'the default application')
        assert program.running()


if __name__ == '__main__':
    harness.main([
        test_a_program_gets_no_open_file_and_a_document_with_execute_bit_opens_as_a_document,
        test_started_entries_see_the_users_environment_and_a_file_the_system_refuses_opens_as_a_document,
    ])
