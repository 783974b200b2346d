"""Real-window tests of the page view as a local viewer: a disc page reaches nothing on
the network, whatever kind of request it makes; a page's way out of the disc (a link,
a script, a form, a refresh, a new window, a mail address) goes to the desktop's
program as the address alone while the view keeps its page; a page reads no file
outside the disc, through a link on the disc or otherwise, and cannot tell a refused
file from a missing one; a disc in a folder whose name is not UTF-8 shows its
pages; and a folder shows as the list of its entries."""

import os
import socket
import threading
import time

import discs
import harness
from discs import PAGE_VIEW
from pixels import Shot, close
from test_page_view import BLUE, GREEN, RED, PageWindow, coloured_page, css


class RecordingServer:
    """A TCP server on 127.0.0.1 that records every connection made to it, with the
    first line of what each sent ('' for none), and answers a red page. It stops by
    itself after `lifetime` seconds; each connection gets at most two seconds."""

    def __init__(self, lifetime=280):
        self.connections = []
        self._lock = threading.Lock()
        self._stopped = threading.Event()
        self._deadline = time.monotonic() + lifetime
        self._socket = socket.socket()
        self._socket.bind(('127.0.0.1', 0))
        self._socket.listen(64)
        self._socket.settimeout(0.2)
        self.port = self._socket.getsockname()[1]
        self.address = 'http://127.0.0.1:%d' % self.port
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()
        self._check_recording()

    def _check_recording(self):
        """One connection of its own, so that an empty record means something."""
        with socket.create_connection(('127.0.0.1', self.port), timeout=5) as probe:
            probe.sendall(b'GET /self-check HTTP/1.0\r\n\r\n')
            probe.recv(100)
        harness.wait_for(lambda: self.seen() == ['GET /self-check HTTP/1.0'], timeout=10,
                         what='the recording server to record a connection')
        with self._lock:
            self.connections.clear()

    def _serve(self):
        while not self._stopped.is_set() and time.monotonic() < self._deadline:
            try:
                peer, _ = self._socket.accept()
            except OSError:
                continue
            with peer:
                peer.settimeout(2)
                try:
                    first = peer.recv(4096).split(b'\r\n', 1)[0].decode('latin-1')
                except OSError:
                    first = ''
                with self._lock:
                    self.connections.append(first)
                body = coloured_page('', RED).encode()
                try:
                    peer.sendall(b'HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n'
                                 % len(body) + body)
                except OSError:
                    pass
        self._socket.close()

    def seen(self):
        with self._lock:
            return list(self.connections)

    def stop(self):
        self._stopped.set()
        self._thread.join(timeout=5)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


# Every kind of request a page can make, to the address W; then green.
EVERY_REQUEST_HEAD = '''
<link rel="preconnect" href="W/preconnect"><link rel="dns-prefetch" href="W/">
<link rel="prefetch" href="W/prefetch"><link rel="preload" href="W/preload.js" as="script">
<link rel="stylesheet" href="W/style.css"><link rel="icon" href="W/favicon.ico">
<style>@import url(W/import.css); @font-face { font-family: remote; src: url(W/font.woff); }
p { font-family: remote; } div.picture { background: url(W/background.png); width: 5px; height: 5px; }</style>
<script src="W/script.js"></script>
'''
EVERY_REQUEST_BODY = '''
<p>text</p><div class="picture"></div>
<img src="W/img.png"><img srcset="W/srcset.png 1x"><picture><source srcset="W/source.png"><img></picture>
<input type="image" src="W/input.png"><svg><image href="W/svg-image.png"/></svg>
<iframe src="W/frame"></iframe><iframe srcdoc="<img src='W/srcdoc.png'>"></iframe>
<iframe src="data:text/html,<img src='W/data-frame.png'>"></iframe>
<object data="W/object"></object><embed src="W/embed">
<audio src="W/audio.wav" preload="auto" autoplay></audio>
<video src="W/video.mp4" preload="auto" poster="W/poster.png"></video>
<video><source src="W/source.mp4"><track src="W/track.vtt" default></video>
'''
EVERY_REQUEST_SCRIPT = '''
function attempt(f) { try { f(); } catch (e) {} }
attempt(function () { fetch('W/fetch').catch(function () {}); });
attempt(function () { fetch('W/fetch-post', {method: 'POST', body: 'secret', mode: 'no-cors'}).catch(function () {}); });
attempt(function () { var x = new XMLHttpRequest(); x.open('GET', 'W/xhr'); x.send(); });
attempt(function () { navigator.sendBeacon('W/beacon', 'secret'); });
attempt(function () { new WebSocket('ws://127.0.0.1:PORT/socket'); });
attempt(function () { new EventSource('W/events'); });
attempt(function () { new Image().src = 'W/new-image.png'; });
attempt(function () { new Worker('W/worker.js'); });
attempt(function () { import('W/module.js').catch(function () {}); });
attempt(function () { new Audio('W/new-audio.wav').play().catch(function () {}); });
attempt(function () { var f = document.createElement('iframe'); document.body.appendChild(f);
                      f.contentWindow.location = 'W/frame-script'; });
setTimeout(function () { show('GREEN'); }, 2000);
'''


def every_request_page(server):
    def fill(text):
        return text.replace('W/', server.address + '/').replace('PORT', str(server.port))
    page = coloured_page(fill(EVERY_REQUEST_SCRIPT).replace('GREEN', css(GREEN)), body=fill(EVERY_REQUEST_BODY))
    return page.replace('</head>', fill(EVERY_REQUEST_HEAD) + '</head>')


def test_a_page_reaches_nothing_on_the_network():
    with RecordingServer() as server, harness.Display() as display:
        display.private_home()
        window = PageWindow(display, every_request_page(server))
        try:
            window.wait_for_page(GREEN, 'the page after all its requests')
            harness.holds_for(lambda: server.seen() == [], 3, what='nothing reaching the server')
        finally:
            window.keep('page-view-no-network.png')
            # What reached the server says more than a page that never turned green.
            assert server.seen() == [], 'the server was reached: %s' % server.seen()
        window.close()


# One step a click: a real link, a script, forms, a refresh, a frame leading the whole
# page, a frame leading itself, a mail link, new windows; the last click goes to a
# page of the disc, which shows only if the same page lived through every step.
NAVIGATIONS = '''
var steps = [
  {link: 'W/link'},
  {run: function () { location.href = 'W/location'; }},
  {run: function () { document.getElementById('get').submit(); }},
  {run: function () { document.getElementById('post').submit(); }},
  {run: function () { var m = document.createElement('meta'); m.httpEquiv = 'refresh';
                      m.content = '0;url=W/refresh'; document.head.appendChild(m); }},
  {run: function () { frames[0].postMessage('go', '*'); }},
  {link: 'mailto:someone@example.org?subject=Disc'},
  {run: function () { window.open('W/popup'); }},
  {link: 'W/blank', target: '_blank'},
  {run: function () { location.href = 'next.htm'; }}
];
var step = 0;
var link = document.getElementById('link');
function prepare() {
  var next = steps[step] || {};
  link.style.display = next.link ? 'block' : 'none';
  if (next.link) link.href = next.link;
  link.target = next.target || '';
}
document.addEventListener('click', function () {
  var current = steps[step++] || {};
  if (current.run) current.run();
  setTimeout(prepare, 0);
});
prepare();
'''
NAVIGATION_BODY = '''
<a id="link" style="position:fixed;left:0;top:0;width:100%;height:100%"></a>
<form id="get" action="W/get"><input type="hidden" name="q" value="1"></form>
<form id="post" action="W/post" method="post"><input type="hidden" name="secret" value="body"></form>
<iframe src="frame.htm" style="width:20px;height:20px;border:0"></iframe>
'''
FRAME = '''<!DOCTYPE html><html><body><script>
// The whole page to the web, then the frame alone, which is only stopped: a frame's
// address would show up among the later ones.
addEventListener('message', function () {
  top.location = 'W/top';
  setTimeout(function () { location.href = 'W/frame-itself'; }, 300);
});
</script></body></html>'''


def test_a_pages_way_out_of_the_disc_goes_to_the_desktop_as_the_address_alone():
    with RecordingServer() as server, harness.Display() as display:
        home = display.private_home()
        w = server.address
        fill = lambda text: text.replace('W/', w + '/')
        window = PageWindow(display, coloured_page(fill(NAVIGATIONS), GREEN, fill(NAVIGATION_BODY)),
                            {'frame.htm': fill(FRAME), 'next.htm': coloured_page('', BLUE)})
        window.wait_for_page(GREEN, 'the start page')
        expected = [w + '/link', w + '/location', w + '/get?q=1', w + '/post', w + '/refresh', w + '/top',
                    'mailto:someone@example.org?subject=Disc', w + '/popup', w + '/blank']
        left, top, width, height = PAGE_VIEW
        for count, address in enumerate(expected, 1):
            window.window.refresh()
            display.click(window.window.x + discs.FRAME + left + width // 2,
                          window.window.y + discs.FRAME + top + height // 2)
            try:
                harness.wait_for(lambda: len(home.opened()) >= count, timeout=30,
                                 what='the desktop to be handed ' + address)
            finally:
                window.keep('page-view-way-out-%d.png' % count)
            assert home.opened() == expected[:count], home.opened()
            assert close(window.page_colour(), GREEN, 3), 'the view left its page for ' + address
        window.window.refresh()
        display.click(window.window.x + discs.FRAME + left + width // 2,
                      window.window.y + discs.FRAME + top + height // 2)
        window.wait_for_page(BLUE, 'the disc page the same page leads to at last')
        assert home.opened() == expected, home.opened()
        assert server.seen() == [], server.seen()
        window.close()


# Loads each probe as a script, picture, style, frame and by fetch, and compares what
# the page learns of a file it must not read with what it learns of a missing one; a
# file of the disc is the control that loads. Green when nothing was learnt.
PROBES = '''
var results = {};
function probe(kind, name, url) {
  return new Promise(function (done) {
    var key = kind + ' ' + name;
    var settle = function (what) { if (!(key in results)) { results[key] = what; done(); } };
    setTimeout(function () { settle('nothing'); }, 4000);
    if (kind == 'fetch') {
      fetch(url).then(function (r) { r.text().then(function (t) { settle('read ' + t.length); }); },
                      function () { settle('error'); });
      return;
    }
    var e = document.createElement(kind == 'style' ? 'link' : kind);
    if (kind == 'style') { e.rel = 'stylesheet'; e.href = url; } else { e.src = url; }
    e.onload = function () { settle('load'); };
    e.onerror = function () { settle('error'); };
    document.body.appendChild(e);
  });
}
var files = {script: '.js', img: '.png', style: '.css', iframe: '.htm', fetch: '.txt'};
var places = {beside: '', 'disc link to folder': 'DISC/out/', 'disc link to file': 'DISC/linked-',
              'file address': 'file://OUTSIDE/'};
var waits = [];
for (var kind in files)
  for (var place in places) {
    waits.push(probe(kind, place + ' secret', places[place] + 'secret' + files[kind]));
    waits.push(probe(kind, place + ' missing', places[place] + 'missing' + files[kind]));
  }
for (var kind in files) waits.push(probe(kind, 'disc control', 'DISC/control' + files[kind]));
Promise.all(waits).then(function () {
  var bad = [];
  for (var kind in files) {
    for (var place in places) {
      var secret = results[kind + ' ' + place + ' secret'], missing = results[kind + ' ' + place + ' missing'];
      if (secret != missing || /load|read/.test(secret)) bad.push(kind + ' ' + place + ': ' + secret + ' / ' + missing);
    }
    if (!/load|read/.test(results[kind + ' disc control'])) bad.push(kind + ' control: ' + results[kind + ' disc control']);
  }
  if (window.leaked) bad.push('a secret script ran');
  document.getElementById('report').textContent = bad.join('; ') || 'nothing learnt';
  show(bad.length ? 'RED' : 'GREEN');
});
'''
PICTURE = bytes.fromhex('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489'
                        '0000000d49444154789c6360f8cfc0f01f0005000201d9e6a5d50000000049454e44ae426082')


class DiscWindow(PageWindow):
    """The page view of a program started from a disc the test has made itself."""

    def __init__(self, display, disc, program):
        self.display, self.disc, self.program = display, disc, program
        self.window = discs.main_window(program)


def test_a_page_reads_nothing_outside_the_disc_and_cannot_tell_refused_from_missing():
    with harness.Display() as display:
        display.private_home()
        disc = display.disc()
        outside = os.path.join(display.tmp, 'outside')
        os.makedirs(outside)
        secrets = {'secret.js': 'window.leaked = true; show("%s");' % css(RED), 'secret.png': PICTURE,
                   'secret.css': 'html, body { background: %s !important; }' % css(RED),
                   'secret.htm': '<script>parent.show("%s")</script>' % css(RED), 'secret.txt': 'secret'}
        for name, content in secrets.items():
            with open(os.path.join(outside, name), 'wb') as f:
                f.write(content.encode() if isinstance(content, str) else content)
            os.symlink(os.path.join(outside, name), os.path.join(disc.path, 'linked-' + name))
        os.symlink(outside, os.path.join(disc.path, 'out'))
        controls = {'control.js': 'window.control = true;', 'control.png': PICTURE, 'control.css': 'p { margin: 0; }',
                    'control.htm': '<p>control</p>', 'control.txt': 'control'}
        for name, content in controls.items():
            disc.write(name, content)
        # The program's own page lies outside the disc, as a value with "..\" may put
        # it: it shows, but what it loads follows the disc's rule, links followed.
        script = (PROBES.replace('DISC/', os.path.relpath(disc.path, outside) + '/')
                  .replace('OUTSIDE/', outside + '/').replace("'GREEN'", "'%s'" % css(GREEN))
                  .replace("'RED'", "'%s'" % css(RED)))
        with open(os.path.join(outside, 'start.htm'), 'w') as f:
            f.write(coloured_page(script, body='<p id="report" style="font:10px sans-serif"></p>'))
        relative = os.path.relpath(os.path.join(outside, 'start.htm'), disc.path).replace('/', '\\')
        discs.write_ini(disc, dict(discs.plain_sections(), start=[('start', relative)]))
        window = DiscWindow(display, disc, discs.start(display, disc))
        try:
            harness.wait_for(lambda: any(close(window.page_colour(), c, 3) for c in (GREEN, RED)), timeout=60,
                             what='the probes to end')
        finally:
            window.keep('page-view-outside.png')
        assert close(window.page_colour(), GREEN, 3), 'the page learnt something (see the screenshot)'
        window.close()


def test_a_disc_in_a_folder_whose_name_is_not_utf8_shows_its_pages():
    with harness.Display() as display:
        display.private_home()
        disc = display.disc()
        folder = os.fsdecode(b'disc-caf\xe9')
        disc.write(os.path.join(folder, 'Vq_Auto.ini'),
                   discs.ini_text(dict(discs.plain_sections(), start=[('start', 'start.htm')])))
        # The colour comes from a style beside the page: relative loads work there too.
        disc.write(os.path.join(folder, 'start.htm'),
                   '<!DOCTYPE html><html><head><link rel="stylesheet" href="style.css"></head><body></body></html>')
        disc.write(os.path.join(folder, 'style.css'), 'html, body { margin: 0; height: 100%%; background: %s; }'
                   % css(GREEN))
        program = display.start(disc, name='disc%d-latin1' % os.getpid(), folder=folder)
        window = DiscWindow(display, disc, program)
        window.wait_for_page(GREEN, 'the page in the Latin-1 folder')
        window.keep('page-view-latin1-folder.png')
        window.close()


def test_the_disc_folder_itself_shows_as_a_list_of_its_entries():
    with harness.Display() as display:
        display.private_home()
        disc = display.disc()
        # An empty start value sends the view to the disc's folder; its first entry by
        # name is a page, reached from the list by the keyboard.
        discs.write_ini(disc, dict(discs.plain_sections(), start=[('start', '')]))
        disc.write('0-first.htm', coloured_page('', GREEN))
        window = DiscWindow(display, disc, discs.start(display, disc))
        left, top, width, height = PAGE_VIEW

        def heading_shown():
            window.window.refresh()
            x, y = window.window.x + discs.FRAME + left, window.window.y + discs.FRAME + top
            return Shot.take(display.name).count(x, y, width, 60, (0, 0, 0), tolerance=40) > 50
        try:
            harness.wait_for(heading_shown, timeout=60, what='the list of the folder under its heading')
        finally:
            window.keep('page-view-folder.png')
        display.click(window.window.x + discs.FRAME + left + width // 2,
                      window.window.y + discs.FRAME + top + height - 10)
        display.key('Tab')
        display.key('Return')
        window.wait_for_page(GREEN, 'the page the list leads to')
        window.close()


if __name__ == '__main__':
    harness.main([
        test_a_page_reaches_nothing_on_the_network,
        test_a_pages_way_out_of_the_disc_goes_to_the_desktop_as_the_address_alone,
        test_a_page_reads_nothing_outside_the_disc_and_cannot_tell_refused_from_missing,
        test_a_disc_in_a_folder_whose_name_is_not_utf8_shows_its_pages,
        test_the_disc_folder_itself_shows_as_a_list_of_its_entries,
    ])
