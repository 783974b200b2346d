"""Real-window test of the page view in minimal Debian 11, 12 and 13 systems (made and
entered as tests/systems/test_debian_releases.py does): the Linux program opens the
WebKitGTK each system has (4.0 alone on Debian 11, 4.1 on the others), shows the disc's
start page, and refuses every way a page takes to a web address exactly as on this
machine (tests/gui/test_page_view_local.py): the desktop is handed the address alone,
the view keeps its page, and nothing reaches the network.

    python3 tests/systems/test_debian_page_view.py PROGRAM SOURCE_FOLDER

Needs root (chroot and mounts); skips (exit 77) without it.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'gui'))
sys.path.insert(0, HERE)

import discs  # noqa: E402
import harness  # noqa: E402
from discs import PAGE_VIEW  # noqa: E402
from pixels import Shot, close  # noqa: E402
from test_debian_releases import HOME, UID, Overlay, for_each_release, start_in_system  # noqa: E402
from test_page_view import BLUE, GREEN, coloured_page  # noqa: E402
from test_page_view_local import FRAME, NAVIGATION_BODY, NAVIGATIONS, RecordingServer  # noqa: E402

# What the user's desktop hands to the recording default application.
TYPES = ('text/plain', 'text/html', 'x-scheme-handler/http', 'x-scheme-handler/https', 'x-scheme-handler/mailto')


def record_web_addresses(overlay):
    """The recording default application of the system's user, for web and mail
    addresses too. Returns the reader of what it was handed."""
    opened = overlay.add_recorder()
    overlay.write(f'{HOME}/.local/share/applications/recorder.desktop',
                  '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s/record-open %%u\nMimeType=%s;\n'
                  % (HOME, ';'.join(TYPES)), owner=UID)
    overlay.write(f'{HOME}/.config/mimeapps.list',
                  '[Default Applications]\n' + ''.join(f'{t}=recorder.desktop\n' for t in TYPES), owner=UID)
    return opened


def refuses_the_way_out(codename, system):
    with RecordingServer() as server, Overlay(system) as overlay, harness.Display() as display:
        overlay.add_user()
        opened = record_web_addresses(overlay)
        w = server.address
        fill = lambda text: text.replace('W/', w + '/')  # noqa: E731
        overlay.mkdir('/disc')
        files = {
            'Vq_Auto.ini': discs.ini_text(dict(discs.plain_sections(), **{'start': [('start', 'start.htm')]})),
            'start.htm': coloured_page(fill(NAVIGATIONS), GREEN, fill(NAVIGATION_BODY)),
            'frame.htm': fill(FRAME),
            'next.htm': coloured_page('', BLUE),
        }
        for name, text in files.items():
            overlay.write(f'/disc/{name}', text)
        shutil.copy2(harness.EXECUTABLE, overlay.path('/disc/tovrin'))
        program = start_in_system(display, overlay, '/disc/tovrin')
        window = discs.main_window(program)
        left, top, width, height = PAGE_VIEW

        def page_colour():
            window.refresh()
            return Shot.take(display.name).pixel(window.x + discs.FRAME + left + width // 2,
                                                  window.y + discs.FRAME + top + height - 20)

        def keep(name):
            print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, name)).path)

        def click_page():
            window.refresh()
            display.click(window.x + discs.FRAME + left + width // 2, window.y + discs.FRAME + top + height // 2)

        try:
            harness.wait_for(lambda: close(page_colour(), GREEN, 3), timeout=60, what='the start page')
        finally:
            keep(f'debian-{codename}-page-view.png')
        expected = [w + '/link', w + '/location', w + '/get?q=1', w + '/post', w + '/refresh', w + '/top',
                    'mailto:someone@example.org?subject=Disc', w + '/popup', w + '/blank']
        for count, address in enumerate(expected, 1):
            click_page()
            harness.wait_for(lambda: len(opened()) >= count, timeout=30, what='the desktop to be handed ' + address)
            assert opened() == expected[:count], opened()
            assert close(page_colour(), GREEN, 3), 'the view left its page for ' + address
        keep(f'debian-{codename}-page-view-refused.png')
        click_page()
        harness.wait_for(lambda: close(page_colour(), BLUE, 3), timeout=60,
                         what='the disc page the same page leads to at last')
        assert opened() == expected, opened()
        assert server.seen() == [], server.seen()

        left, top, width, height = discs.BOXES['close']
        window.refresh()
        display.click(window.x + discs.FRAME + left + width // 2, window.y + discs.FRAME + top + height // 2)
        code = program.wait_exit(timeout=30)
        assert code == 0, f'exit code {code}, output {program.output()[-3000:]!r}'


def test_page_view_refuses_the_way_out_in_each_release():
    for_each_release(refuses_the_way_out)


if __name__ == '__main__':
    if os.geteuid() != 0:
        print('SKIP: the Debian release systems need root (chroot, mounts); run as root to try them')
        raise SystemExit(77)
    harness.main([test_page_view_refuses_the_way_out_in_each_release])
