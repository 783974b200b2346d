"""Real-window tests of what disc pages can do in the page view: they store nothing
that outlives the run or reaches another disc, and save no download. Where pages may
lead the view and what they may load: test_page_view_local.py."""

import os

import discs
import harness
from discs import PAGE_VIEW
from pixels import Shot, close

GREEN = (0, 160, 80)
BLUE = (40, 40, 200)
RED = (200, 40, 40)
WAITING = (200, 200, 200)


def coloured_page(script, colour=WAITING, body=''):
    """A page of one colour whose script may change it to report a result."""
    r, g, b = colour
    return ('<!DOCTYPE html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%%;'
            'background:rgb(%d,%d,%d)}</style></head><body>%s<script>function show(c){'
            'document.body.style.background=c;}\n%s</script></body></html>' % (r, g, b, body, script))


def css(colour):
    return 'rgb(%d,%d,%d)' % colour


# Stores a value in local storage, IndexedDB and a cookie, then shows blue.
STORE = '''
localStorage.setItem('secret', 'from the first disc');
document.cookie = 'secret=first; max-age=86400';
var open = indexedDB.open('tovrin-secrets', 1);
open.onupgradeneeded = function () { open.result.createObjectStore('s'); };
open.onsuccess = function () {
  var t = open.result.transaction('s', 'readwrite');
  t.objectStore('s').put('from the first disc', 'secret');
  t.oncomplete = function () { show('%s'); };
};
''' % css(BLUE)

# Shows green when none of the three holds anything, red when one does.
READ = '''
var found = localStorage.getItem('secret') !== null || document.cookie.indexOf('secret') >= 0;
var open = indexedDB.open('tovrin-secrets');
open.onupgradeneeded = function (e) { if (e.oldVersion > 0) found = true; };
open.onsuccess = function () {
  if (open.result.objectStoreNames.length > 0) found = true;
  show(found ? '%s' : '%s');
};
''' % (css(RED), css(GREEN))

# Saves a file from a blob and one from a data address, then shows blue.
DOWNLOADS = '''
function save(name, href) {
  var a = document.createElement('a'); a.download = name; a.href = href;
  document.body.appendChild(a); a.click();
}
save('blob-dropped.sh', URL.createObjectURL(new Blob(['#!/bin/sh\\necho hi\\n'], {type: 'text/plain'})));
save('evil.desktop', 'data:text/plain,[Desktop Entry]');
setTimeout(function () { show('%s'); }, 1500);
''' % css(BLUE)


class PageWindow:
    """The program on a disc whose start page is given, with a private home."""

    def __init__(self, display, start_page, files=None, name=None):
        self.display = display
        self.disc = display.disc()
        discs.write_ini(self.disc, dict(discs.plain_sections(), **{'start': [('start', 'start.htm')]}))
        self.disc.write('start.htm', start_page)
        for file_name, content in (files or {}).items():
            self.disc.write(file_name, content)
        self.program = display.start(self.disc, name=name) if name else discs.start(display, self.disc)
        self.window = discs.main_window(self.program)

    def page_colour(self):
        self.window.refresh()
        left, top, width, height = PAGE_VIEW
        x = self.window.x + discs.FRAME + left + width // 2
        y = self.window.y + discs.FRAME + top + height - 20
        return Shot.take(self.display.name).pixel(x, y)

    def wait_for_page(self, colour, what):
        try:
            harness.wait_for(lambda: close(self.page_colour(), colour, 3), timeout=60, what=what)
        except harness.WaitTimeout:
            self.keep('page-view-timeout.png')
            raise

    def keep(self, name):
        print('screenshot:', self.display.screenshot(os.path.join(harness.ARTIFACTS, name)).path)

    def close(self):
        left, top, width, height = discs.BOXES['close']
        self.window.refresh()
        self.display.click(self.window.x + discs.FRAME + left + width // 2,
                           self.window.y + discs.FRAME + top + height // 2)
        code = self.program.wait_exit(timeout=30)
        assert code == 0, f'exit code {code}, output {self.program.output()[-3000:]!r}'


def stamp(display):
    path = os.path.join(display.tmp, 'stamp')
    with open(path, 'w'):
        pass
    return path


def test_pages_store_nothing_on_disk_and_nothing_passes_to_the_next_disc():
    with harness.Display() as display:
        home = display.private_home()
        since = stamp(display)
        # Two discs whose programs share a name, as two discs' "autorun" programs do.
        name = 'autorun%d' % os.getpid()
        first = PageWindow(display, coloured_page(STORE), name=name)
        first.wait_for_page(BLUE, 'the first disc to store its values')
        first.close()
        second = PageWindow(display, coloured_page(READ), name=name)
        harness.wait_for(lambda: any(close(second.page_colour(), c, 3) for c in (GREEN, RED)), timeout=60,
                         what='the second disc to look for the values')
        second.keep('page-view-storage.png')
        assert close(second.page_colour(), GREEN, 3), 'the second disc read what the first one stored'
        second.close()
        assert home.newer_than(since) == [], home.newer_than(since)


def test_downloads_save_no_file():
    with harness.Display() as display:
        home = display.private_home()
        since = stamp(display)
        window = PageWindow(display, coloured_page(DOWNLOADS))
        window.wait_for_page(BLUE, 'the page after its downloads')
        window.close()
        saved = home.newer_than(since) + [os.path.join(folder, name)
                                          for folder, _, names in os.walk(window.disc.path) for name in names
                                          if name in ('blob-dropped.sh', 'evil.desktop')]
        assert saved == [], saved


if __name__ == '__main__':
    harness.main([
        test_pages_store_nothing_on_disk_and_nothing_passes_to_the_next_disc,
        test_downloads_save_no_file,
    ])
