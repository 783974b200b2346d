"""A private session bus with the accessibility bus on it, for the real-window tests
of what a screen reader sees (Debian: dbus-daemon, at-spi2-core, gir1.2-atspi-2.0,
python3-gi).

    with harness.Display() as display, a11y_bus.AccessibilityBus(display) as bus:
        program = display.start(disc)             # started after the bus: it joins it
        app = bus.wait_application('tovrin')      # its Atspi.Accessible

Only one bus per test process: the Atspi library connects once, when first used.
BusUnavailable means the buses could not be started at all (the test is skipped).
"""

import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys

import harness

SYSTEM_PYTHON = '/usr/bin/python3'


def use_system_python():
    """The GObject bindings come with the system's Python: a test started by another
    Python (a version manager's) runs itself again under the system's."""
    if importlib.util.find_spec('gi') is not None:
        return
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
        sys.stdout.flush()
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])


class BusUnavailable(Exception):
    pass


class AccessibilityBus:
    def __init__(self, display):
        self.display = display
        self.daemon = None
        self.launcher_pid = None
        self.Atspi = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        for tool in ('dbus-daemon', 'dbus-send'):
            if not shutil.which(tool):
                raise BusUnavailable(f'{tool} is not installed')
        if not os.path.exists('/usr/libexec/at-spi-bus-launcher'):
            raise BusUnavailable('at-spi2-core is not installed')
        env = self.display.env
        # Its own process group, so that the services it activates go with it.
        self.daemon = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                                       env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        if not select.select([self.daemon.stdout], [], [], 30)[0]:
            raise BusUnavailable('the session bus did not report its address within 30s')
        address = self.daemon.stdout.readline().decode().strip()
        if not address:
            raise BusUnavailable('the session bus did not start')
        env['DBUS_SESSION_BUS_ADDRESS'] = address
        # Asking for the accessibility bus's address starts it.
        try:
            a11y = harness.wait_for(self._a11y_address, timeout=30, interval=0.2,
                                    what='the accessibility bus')
        except harness.WaitTimeout as e:
            raise BusUnavailable(str(e)) from None
        self.launcher_pid = self._pid_of('org.a11y.Bus')
        env['AT_SPI_BUS_ADDRESS'] = a11y
        # The program shall talk to it: the harness turns the bridge off by default.
        env.pop('NO_AT_BRIDGE', None)
        env.pop('GTK_A11Y', None)
        for name in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS'):
            os.environ[name] = env[name]
        try:
            import gi
            gi.require_version('Atspi', '2.0')
            from gi.repository import Atspi
        except (ImportError, ValueError) as e:
            raise BusUnavailable(f'the Atspi library is missing: {e}') from None
        Atspi.init()
        self.Atspi = Atspi

    def _send(self, *args):
        return self.display.run(['dbus-send', '--session', '--print-reply=literal', *args], timeout=10)

    def _a11y_address(self):
        out = self._send('--dest=org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress').strip()
        return out or None

    def _pid_of(self, name):
        try:
            out = self._send('--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
                             'org.freedesktop.DBus.GetConnectionUnixProcessID', f'string:{name}')
            return int(out.split()[-1])
        except (harness.CommandFailed, ValueError, IndexError):
            return None

    def close(self):
        # The launcher ends its accessibility bus (and with it the registry) when it goes.
        if self.launcher_pid:
            try:
                os.kill(self.launcher_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self.daemon and self.daemon.poll() is None:
            try:
                os.killpg(self.daemon.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.daemon.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.daemon.pid, signal.SIGKILL)
                self.daemon.wait()
        if self.daemon:
            self.daemon.stdout.close()

    # -- looking at the tree ---------------------------------------------------------

    def applications(self):
        desktop = self.Atspi.get_desktop(0)
        desktop.clear_cache()
        apps = []
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None:
                apps.append(app)
        return apps

    def wait_application(self, name, timeout=60):
        def find():
            for app in self.applications():
                try:
                    if app.get_name() == name:
                        return app
                except Exception:   # an application that left meanwhile
                    continue
            return None
        return harness.wait_for(find, timeout, interval=0.2, what=f'the application {name!r} on the bus')

    def descendants(self, root, depth=12):
        """Every accessible below root, depth first; parts that vanish are left out."""
        found = []

        def walk(node, level):
            try:
                count = node.get_child_count()
            except Exception:
                return
            for i in range(count):
                try:
                    child = node.get_child_at_index(i)
                except Exception:
                    continue
                if child is None:
                    continue
                found.append(child)
                if level < depth:
                    walk(child, level + 1)
        root.clear_cache()
        walk(root, 0)
        return found

    def having(self, root, role):
        """The accessibles below root with this role; those that vanish are left out."""
        found = []
        for node in self.descendants(root):
            try:
                if node.get_role() == role:
                    found.append(node)
            except Exception:
                continue
        return found

    def names(self, nodes):
        result = []
        for node in nodes:
            try:
                result.append(node.get_name())
            except Exception:
                result.append(None)
        return result

    def find(self, root, role, name=None):
        """The first accessible below root with this role (and name)."""
        nodes = self.having(root, role)
        for node, node_name in zip(nodes, self.names(nodes)):
            if name is None or node_name == name:
                return node
        return None

    def pump_until(self, predicate, timeout, what):
        """Waits for a condition that events heard by a listener make true: the
        listeners only hear while the main context turns."""
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def turned():
            while context.iteration(False):
                pass
            return predicate()
        return harness.wait_for(turned, timeout, interval=0.02, what=what)

    def wait_find(self, root, role, name=None, timeout=30):
        return harness.wait_for(lambda: self.find(root, role, name), timeout, interval=0.2,
                                what=f'{role.value_nick} {name!r}' if name else role.value_nick)
