"""Another program on the display that takes drops: a GTK window that asks every drop
for its data and records, one line each, what came ("drop <n>" when a drop arrived
offering n of the usual targets, then "data <target> <bytes>" or "none <target>" when
the source gave nothing).

    target = DropTarget(display, x=0, y=0)   # a window of 180 x 130 at that place
    ...drag onto it...
    target.answers()                         # once the drop's answers are all in:
                                             # ['none text/uri-list', ...]

Run as a script it is the window itself (python3 drop_target.py RECORD X Y)."""

import os
import subprocess
import sys

import harness

SIZE = (180, 130)
# GTK's Python bindings come with the system's Python (python3-gi).
SYSTEM_PYTHON = '/usr/bin/python3'
TARGETS = ('text/uri-list', '_NETSCAPE_URL', 'text/plain', 'UTF8_STRING', 'text/html')


class DropTarget:
    def __init__(self, display, x, y):
        self.display = display
        self.record = os.path.join(display.tmp, 'drops-%d-%d.txt' % (x, y))
        self.process = subprocess.Popen([SYSTEM_PYTHON, os.path.abspath(__file__), self.record, str(x), str(y)],
                                        env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        display.helpers.append(self.process)
        self.x, self.y = x, y
        harness.wait_for(lambda: 'shown' in self._lines(), timeout=30, what='the drop target window')

    def centre(self):
        return self.x + SIZE[0] // 2, self.y + SIZE[1] // 2

    def _lines(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            return f.read().splitlines()

    def answers(self):
        """What the first drop brought, once every target it offered has answered;
        None until then."""
        lines = self._lines()
        drops = [line for line in lines if line.startswith('drop ')]
        if not drops:
            return None
        answers = lines[lines.index(drops[0]) + 1:]
        return answers if len(answers) >= int(drops[0].split()[1]) else None


def run(record, x, y):
    import gi
    gi.require_version('Gtk', '3.0')
    gi.require_version('Gdk', '3.0')
    from gi.repository import GLib, Gdk, Gtk

    out = open(record, 'w', buffering=1)
    window = Gtk.Window(title='drop target')
    window.set_decorated(False)
    window.set_default_size(*SIZE)
    window.move(x, y)
    window.drag_dest_set(0, [], Gdk.DragAction.COPY | Gdk.DragAction.MOVE | Gdk.DragAction.LINK)
    window.drag_dest_set_target_list(Gtk.TargetList.new([Gtk.TargetEntry.new(t, 0, i)
                                                         for i, t in enumerate(TARGETS)]))

    def motion(widget, context, x, y, time):
        Gdk.drag_status(context, Gdk.DragAction.COPY, time)
        return True

    def drop(widget, context, x, y, time):
        offered = [str(t) for t in context.list_targets()]
        asked = [t for t in TARGETS if t in offered]
        out.write('drop %d\n' % len(asked))
        pending[0] = len(asked)
        for name in asked:
            widget.drag_get_data(context, Gdk.Atom.intern(name, False), time)
        if not asked:
            Gtk.drag_finish(context, False, False, time)
        return True

    def received(widget, context, x, y, data, info, time):
        target = str(data.get_target())
        content = data.get_data()
        if data.get_length() < 0 or content is None:
            out.write('none %s\n' % target)
        else:
            out.write('data %s %r\n' % (target, bytes(content)))
        pending[0] -= 1
        if pending[0] <= 0:
            Gtk.drag_finish(context, True, False, time)

    pending = [0]
    window.connect('drag-motion', motion)
    window.connect('drag-drop', drop)
    window.connect('drag-data-received', received)
    window.connect('map-event', lambda *_: out.write('shown\n'))
    window.connect('destroy', Gtk.main_quit)
    window.show_all()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, Gtk.main_quit)
    Gtk.main()


if __name__ == '__main__':
    run(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
