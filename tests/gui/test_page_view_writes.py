"""Real-window tests of what a disc page cannot make the program do: write under the
user's home (media, file choosers, settings), trap the user in a dialog (print in a
loop), take the screen or the pointer (fullscreen, pointer lock), or hand a file's
address to another program by a drag. A kill while a page tries all of it ends the
program with exit code 0."""

import io
import math
import os
import signal
import struct
import wave

import discs
import harness
from discs import PAGE_VIEW
from drop_target import DropTarget
from pixels import Shot, close

WAITING = (200, 200, 200)
BLUE = (40, 40, 200)
GREEN = (0, 160, 80)
RED = (200, 40, 40)


def tone_wav(seconds=0.5, rate=8000):
    """A short sine tone as a WAV file: something for the media framework to play."""
    out = io.BytesIO()
    with wave.open(out, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b''.join(struct.pack('<h', int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                               for i in range(int(seconds * rate))))
    return out.getvalue()


def css(colour):
    return 'rgb(%d,%d,%d)' % colour


# Where the file input lies in the page, in page pixels.
FILE_INPUT = (10, 10, 140, 40)

# Plays a tone in an audio and a video element, asks to print in a loop from the start
# (no user action), and on a click on the page clicks the file input, asks for
# fullscreen and for pointer lock. Blue once both media have loaded and the loop has
# printed a while; after the click green when fullscreen and pointer lock were both
# refused, red when either was granted.
HOSTILE_PAGE = '''<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html,body{margin:0;height:100%%;background:%(waiting)s}
#chooser{position:absolute;left:%(x)dpx;top:%(y)dpx;width:%(w)dpx;height:%(h)dpx}
</style></head><body>
<input type="file" id="chooser">
<audio id="sound" autoplay></audio>
<video id="film" autoplay width="20" height="20"></video>
<script>
function show(c) { document.body.style.background = c; }
// The media framework reads no page address of the view: the tone plays from memory.
fetch('tone.wav').then(function (r) { return r.blob(); }).then(function (tone) {
  sound.src = film.src = URL.createObjectURL(tone);
});
var loaded = 0, prints = 0, clicked = false, lockRefused = false, screenRefused = false;
function media() { if (++loaded == 2) ready(); }
function ready() { if (loaded == 2 && prints >= 50 && !clicked) show('%(blue)s'); }
sound.addEventListener('loadedmetadata', media);
film.addEventListener('loadedmetadata', media);
chooser.click();   // no user action: nothing may open
function printForEver() { print(); prints++; ready(); setTimeout(printForEver, 0); }
setTimeout(printForEver, 300);
function refused() { if (lockRefused && screenRefused) show('%(green)s'); }
function lockRefusal() { lockRefused = true; refused(); }
function screenRefusal() { screenRefused = true; refused(); }
document.addEventListener('pointerlockerror', lockRefusal);
document.addEventListener('pointerlockchange', function () {
  if (document.pointerLockElement) show('%(red)s');
});
['fullscreenchange', 'webkitfullscreenchange'].forEach(function (name) {
  document.addEventListener(name, function () {
    if (document.fullscreenElement || document.webkitFullscreenElement) show('%(red)s');
  });
});
['fullscreenerror', 'webkitfullscreenerror'].forEach(function (name) {
  document.addEventListener(name, screenRefusal);
});
// Fullscreen by any name the engine may know; an engine without it refuses too.
function askFullscreen() {
  var root = document.documentElement;
  var ask = root.requestFullscreen || root.webkitRequestFullscreen || root.webkitRequestFullScreen;
  if (!ask) return screenRefusal();
  try {
    var asked = ask.call(root);
    if (asked) asked.then(function () { show('%(red)s'); }, screenRefusal);
  } catch (e) {
    screenRefusal();
  }
}
document.addEventListener('click', function (e) {
  if (e.target == chooser) return;
  clicked = true;
  chooser.click();
  document.body.requestPointerLock();
  askFullscreen();
});
</script></body></html>''' % dict(
    waiting=css(WAITING), blue=css(BLUE), green=css(GREEN), red=css(RED),
    x=FILE_INPUT[0], y=FILE_INPUT[1], w=FILE_INPUT[2], h=FILE_INPUT[3])


class PageProgram:
    """The program on a disc whose start page is given."""

    def __init__(self, display, start_page, files=None):
        self.display = display
        self.disc = display.disc()
        discs.write_ini(self.disc, dict(discs.plain_sections(), **{'start': [('start', 'start.htm')]}))
        self.disc.write('start.htm', start_page)
        for name, content in (files or {}).items():
            self.disc.write(name, content)
        self.program = discs.start(display, self.disc)
        self.window = discs.main_window(self.program)

    def page_point(self, x, y):
        """The screen point of a point of the page."""
        self.window.refresh()
        return (self.window.x + discs.FRAME + PAGE_VIEW[0] + x, self.window.y + discs.FRAME + PAGE_VIEW[1] + y)

    def page_colour(self):
        left, top, width, height = PAGE_VIEW
        return Shot.take(self.display.name).pixel(*self.page_point(width // 2, height - 20))

    def wait_for_page(self, colour, what):
        try:
            harness.wait_for(lambda: close(self.page_colour(), colour, 3), timeout=90, what=what)
        except harness.WaitTimeout:
            self.keep('page-view-writes-timeout.png')
            raise

    def keep(self, name):
        print('screenshot:', self.display.screenshot(os.path.join(harness.ARTIFACTS, name)).path)


def stamp(display):
    path = os.path.join(display.tmp, 'stamp')
    with open(path, 'w'):
        pass
    return path


def test_a_hostile_page_writes_nothing_traps_no_one_and_a_kill_still_ends_the_program():
    with harness.Display() as display:
        home = display.private_home()
        # The program's own temporary folders (its media registry, its page filter) are
        # made here and in the runtime folder, and removed at its end.
        temporary = os.path.join(display.tmp, 'temporary')
        os.makedirs(temporary)
        display.env['TMPDIR'] = temporary
        runtime = display.env['XDG_RUNTIME_DIR']
        since = stamp(display)
        page = PageProgram(display, HOSTILE_PAGE, {'tone.wav': tone_wav()})
        place = (page.window.x, page.window.y)
        page.wait_for_page(BLUE, 'the media to load while the page prints in a loop')

        # A real click on the file input, then one on the page: its handler clicks the
        # input again and asks for fullscreen and pointer lock.
        x, y, width, height = FILE_INPUT
        page.display.click(*page.page_point(x + width // 2, y + height // 2))
        page.display.click(*page.page_point(PAGE_VIEW[2] // 2, PAGE_VIEW[3] // 2))
        page.wait_for_page(GREEN, 'fullscreen and pointer lock to be refused')

        # No dialog of any kind (file chooser, print) comes up while the loop goes on.
        harness.holds_for(lambda: len(page.program.windows()) == 1, 3, what='the main window alone')
        page.keep('page-view-writes.png')
        page.window.refresh()
        assert (page.window.x, page.window.y) == place, (page.window, place)

        page.program.process.send_signal(signal.SIGTERM)
        assert page.program.wait_exit(timeout=30) == 0
        written = home.newer_than(since)
        assert written == [], written
        # (The instance marker, a lock file, stays in the runtime folder by design.)
        left = os.listdir(temporary) + [name for name in os.listdir(runtime)
                                        if name.startswith('tovrin-') and os.path.isdir(os.path.join(runtime, name))]
        assert left == [], left


def link_page(address):
    """A page with one big link."""
    return ('<!DOCTYPE html><html><body style="margin:0;height:100%%;background:%s">'
            '<a href="%s" style="display:block;font-size:60px;padding:20px">key</a></body></html>'
            % (css(WAITING), address))


def drag_slowly(display, start, end):
    """A drag a person makes: a press, a short move that starts the drag, a pause while
    the page view starts it, the way to the end, a pause there, the release."""
    (x0, y0), (x1, y1) = start, end
    display.move(x0, y0)
    display.xdotool('mousedown', '1')
    try:
        for i in range(1, 6):
            display.move(x0 + 3 * i, y0 + 3 * i)
            harness.time.sleep(0.1)
        harness.time.sleep(0.5)
        for i in range(1, 21):
            display.move(x0 + (x1 - x0) * i // 20, y0 + (y1 - y0) * i // 20)
            harness.time.sleep(0.05)
        harness.time.sleep(0.5)
        display.move(x1 + 2, y1 + 2)
        harness.time.sleep(0.3)
    finally:
        display.xdotool('mouseup', '1')


def test_a_link_dragged_out_of_the_view_takes_nothing_to_another_program():
    with harness.Display() as display:
        display.private_home()  # whatever the drop opens goes to the recorder, not the desktop
        # A link to a file of the disc: a program that got its address could read it.
        # (WebKit drags no link to a file: address out of a disc page at all.)
        page = PageProgram(display, link_page('notes.txt'), {'notes.txt': 'not to be handed out\n'})
        page.wait_for_page(WAITING, 'the page with the link')
        target = DropTarget(display, 0, 0)   # top left, beside the centred window

        # A drag that the system lost on the way never reaches the target; it goes again.
        for _ in range(3):
            drag_slowly(display, page.page_point(60, 55), target.centre())
            try:
                answers = harness.wait_for(target.answers, timeout=10, what='the drop to be answered')
                break
            except harness.WaitTimeout:
                continue
        else:
            raise AssertionError('no drag from the page view reached the other program')
        assert answers and all(a.startswith('none ') for a in answers), answers
        assert page.program.running()


if __name__ == '__main__':
    harness.main([
        test_a_hostile_page_writes_nothing_traps_no_one_and_a_kill_still_ends_the_program,
        test_a_link_dragged_out_of_the_view_takes_nothing_to_another_program,
    ])
