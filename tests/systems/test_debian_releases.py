"""Real-window test of one Linux program in minimal Debian 11, 12 and 13 systems, as a
new user of each would run it: only the desktop's run-time packages (tools/debian-system.sh
makes and caches the systems), the sample disc with the program beside it, started
as a normal user on this machine's Xvfb. In each: the window at its size, the skin
pixel for pixel, the welcome page in the page view, the Run button handing a document
to the desktop's default application, the close button ending the program with 0.
Then the Debian package installs in each with apt and its programs load there.

    python3 tests/systems/test_debian_releases.py PROGRAM SOURCE_FOLDER [BUILD_FOLDER]

BUILD_FOLDER, when given, is where cpack makes the package. Needs root (chroot and
mounts); skips (exit 77) without it. A system that cannot be made fails the test.

Each system is used through a throwaway overlay: what the test and the package write
goes to a folder of its own, so the cached system stays as it was made. Every mount
(the overlay, proc, sys, dev, dev/pts, dev/shm, the X server's sockets) is made in a
mount namespace of the started command's own, so the mounts end with its last process,
however the test ends, and nothing is ever left mounted under a folder to remove.
"""

import os
import shutil
import subprocess
import sys
import tempfile

GUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gui')
sys.path.insert(0, GUI)

import discs  # noqa: E402
import harness  # noqa: E402
from discs import LIST, PAGE_VIEW  # noqa: E402
from pixels import Shot  # noqa: E402
from test_sample_disc import shows_sample_disc  # noqa: E402

# TOVRIN_DEBIAN_RELEASES (codenames, space-separated) tries fewer.
RELEASES = os.environ.get('TOVRIN_DEBIAN_RELEASES', 'bullseye bookworm trixie').split()
# TOVRIN_DEBIAN_PACKAGE_RELEASES: the same for the package alone.
PACKAGE_RELEASES = os.environ.get('TOVRIN_DEBIAN_PACKAGE_RELEASES', ' '.join(RELEASES)).split()
BUILD = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
MAKE_SYSTEM = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'debian-system.sh')
USER, UID = 'tovrin', 1000
HOME = f'/home/{USER}'
RUNTIME = f'/run/user/{UID}'
SEARCH_PATH = '/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin'

# Run by sh in a new mount namespace: the overlay and what a program needs, then the
# command in the system as the given user, in the given folder.
ENTER = r'''
set -eu
lower=$1 upper=$2 work=$3 root=$4 user=$5 folder=$6
shift 6
mount -t overlay overlay -o "lowerdir=$lower,upperdir=$upper,workdir=$work" "$root"
mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind /dev/shm "$root/dev/shm"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
exec chroot --userspec="$user:$user" "$root" /bin/sh -c 'cd "$0" && exec "$@"' "$folder" "$@"
'''


def make_system(codename):
    """The cached system's folder, made now when it is not there yet."""
    result = subprocess.run(['bash', MAKE_SYSTEM, codename], stdout=subprocess.PIPE, text=True,
                            stdin=subprocess.DEVNULL, timeout=3600)
    assert result.returncode == 0, f'could not make the {codename} system (see above)'
    return result.stdout.strip().splitlines()[-1]


class Overlay:
    """A cached system seen through an overlay whose changes land in `upper`,
    removed with it."""

    def __init__(self, system):
        self.system = system
        self.tmp = tempfile.mkdtemp(prefix='tovrin-system-')
        self.upper = os.path.join(self.tmp, 'upper')
        for name in ('upper', 'work', 'root'):
            os.mkdir(os.path.join(self.tmp, name))
        self.mkdir('/tmp/.X11-unix', 0o1777)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.remove()
        return False

    def remove(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, inside):
        """Where a file of the system is written to or read from on this machine."""
        return os.path.join(self.upper, inside.lstrip('/'))

    def _parents(self, inside):
        """Makes the folders above a path in `upper`. A folder in both layers takes its
        mode and owner from the upper one, so each copies the system's own (/tmp stays
        writable by everyone)."""
        parts = inside.strip('/').split('/')[:-1]
        for i in range(1, len(parts) + 1):
            relative = os.path.join(*parts[:i])
            full = os.path.join(self.upper, relative)
            if os.path.isdir(full):
                continue
            os.mkdir(full)
            lower = os.path.join(self.system, relative)
            if os.path.islink(lower):
                raise ValueError(f'{relative} is a link in the system: write to where it leads')
            if os.path.isdir(lower):
                st = os.stat(lower)
                os.chmod(full, st.st_mode & 0o7777)
                os.chown(full, st.st_uid, st.st_gid)

    def mkdir(self, inside, mode=0o755, owner=0):
        self._parents(inside)
        full = self.path(inside)
        os.makedirs(full, exist_ok=True)
        os.chmod(full, mode)
        os.chown(full, owner, owner)
        return full

    def write(self, inside, text, mode=0o644, owner=0):
        self._parents(inside)
        full = self.path(inside)
        with open(full, 'w') as f:
            f.write(text)
        os.chmod(full, mode)
        os.chown(full, owner, owner)
        return full

    def add_user(self):
        """A normal user with a home and a run-time folder, as a desktop session has."""
        for name, line in (('passwd', f'{USER}:x:{UID}:{UID}::{HOME}:/bin/sh\n'),
                           ('group', f'{USER}:x:{UID}:\n')):
            with open(os.path.join(self.system, 'etc', name)) as f:
                self.write(f'/etc/{name}', f.read() + line)
        self.mkdir('/home', 0o755)
        self.mkdir(HOME, 0o755, UID)
        self.mkdir('/run/user', 0o755)
        self.mkdir(RUNTIME, 0o700, UID)

    def add_recorder(self):
        """The user's default application for text and web pages: records what it was
        asked to open, one a line, in ~/opened.txt. Returns a reader of that list."""
        record = f'{HOME}/opened.txt'
        for folder in ('.local', '.local/share', '.local/share/applications', '.config'):
            self.mkdir(f'{HOME}/{folder}', 0o755, UID)
        self.write(f'{HOME}/record-open', '#!/bin/sh\nprintf "%%s\\n" "$1" >> %s\n' % record, 0o755, UID)
        types = ('text/plain', 'text/html')
        self.write(f'{HOME}/.local/share/applications/recorder.desktop',
                   '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s/record-open %%u\nMimeType=%s;\n'
                   % (HOME, ';'.join(types)), owner=UID)
        self.write(f'{HOME}/.config/mimeapps.list',
                   '[Default Applications]\n' + ''.join(f'{t}=recorder.desktop\n' for t in types), owner=UID)

        def opened():
            try:
                with open(self.path(record)) as f:
                    return f.read().split()
            except FileNotFoundError:
                return []
        return opened

    def command(self, argv, user=0, folder='/'):
        """The command line that runs argv in the system as the user, in the folder."""
        return ['unshare', '--mount', 'sh', '-c', ENTER, 'sh', self.system, self.upper,
                os.path.join(self.tmp, 'work'), os.path.join(self.tmp, 'root'), str(user), folder, *argv]

    def run(self, argv, timeout, env=None):
        """Runs a command as root in the system; its output, with the exit code."""
        environment = {'PATH': SEARCH_PATH, 'LC_ALL': 'C', 'DEBIAN_FRONTEND': 'noninteractive', **(env or {})}
        result = subprocess.run(self.command(argv), env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout)
        return result.returncode, result.stdout


class SystemDisc:
    """The sample disc inside a system, seen from this machine (what the skin check reads)."""

    def __init__(self, path):
        self.path = path


def start_in_system(display, overlay, program_path):
    """Starts the program as the normal user, in its disc folder, on the display; the
    harness stops it with the display."""
    env = {'PATH': SEARCH_PATH, 'DISPLAY': display.name, 'GDK_BACKEND': 'x11', 'NO_AT_BRIDGE': '1',
           'GTK_A11Y': 'none', 'LANG': 'C.UTF-8', 'HOME': HOME, 'USER': USER, 'XDG_RUNTIME_DIR': RUNTIME}
    log = open(os.path.join(display.tmp, f'log-{len(display.programs)}.txt'), 'w+b')
    process = subprocess.Popen(overlay.command([program_path], UID, os.path.dirname(program_path)),
                               env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    program = harness.Program(display, program_path, process)
    program.log = log
    display.programs.append(program)
    return program


def shows_disc_runs_and_closes(codename, system, executable):
    with Overlay(system) as overlay, harness.Display() as display:
        overlay.add_user()
        opened = overlay.add_recorder()
        disc_folder = overlay.mkdir('/disc')
        shutil.copytree(os.path.join(harness.SOURCE_DIR, 'examples', 'disc'), disc_folder, dirs_exist_ok=True)
        shutil.copy2(executable, os.path.join(disc_folder, 'tovrin'))
        program = start_in_system(display, overlay, '/disc/tovrin')

        window, _ = shows_sample_disc(display, SystemDisc(disc_folder), program, f'debian-{codename}.png')
        ox, oy = window.x + discs.FRAME, window.y + discs.FRAME

        # The second entry, "Read me", shows its page and runs readme.txt, a document:
        # it goes to the desktop's default application.
        px, py, pw, ph = PAGE_VIEW

        def page_grid(shot):
            return [shot.pixel(ox + px + x, oy + py + y) for y in range(10, ph, 20) for x in range(10, pw, 20)]
        welcome = page_grid(Shot.take(display.name))
        lx, ly, lw, _ = LIST
        display.click(ox + lx + lw // 2, oy + ly + 6)
        display.key('Down')
        harness.wait_for(lambda: sum(a != b for a, b in zip(page_grid(Shot.take(display.name)), welcome)) > 20,
                         timeout=60, what='the "Read me" page')
        left, top, width, height = discs.BOXES['open']
        display.click(ox + left + width // 2, oy + top + height // 2)
        got = harness.wait_for(opened, timeout=30, what='the default application to get readme.txt')
        assert got in (['/disc/readme.txt'], ['file:///disc/readme.txt']), got
        print('screenshot:', display.screenshot(os.path.join(harness.ARTIFACTS, f'debian-{codename}-run.png')).path)

        left, top, width, height = discs.BOXES['close']
        display.click(ox + left + width // 2, oy + top + height // 2)
        code = program.wait_exit(timeout=30)
        assert code == 0, f'exit code {code}, output {program.output()[-3000:]!r}'


def package():
    """The Debian package of the build folder, made by cpack in a folder of its own."""
    out = tempfile.mkdtemp(prefix='tovrin-deb-')
    result = subprocess.run(['cpack', '-G', 'DEB', '-B', out], cwd=BUILD, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    assert result.returncode == 0, result.stdout
    found = [os.path.join(out, n) for n in os.listdir(out) if n.endswith('.deb')]
    assert len(found) == 1, found
    return found[0]


def package_installs_and_loads(codename, system, deb):
    with Overlay(system) as overlay:
        shutil.copy2(deb, overlay.mkdir('/tmp/tovrin-package'))
        inside = '/tmp/tovrin-package/' + os.path.basename(deb)
        install = ('apt-get update -qq -o Acquire::Retries=3 && '
                   'apt-get install -y --no-install-recommends -o Acquire::Retries=3 "$0" && '
                   'dpkg-query -W -f="\\${Status}\\n" tovrin && ldd /usr/bin/tovrin /usr/bin/tovrin-check')
        code, output = overlay.run(['sh', '-c', install, inside], timeout=1200)
        assert code == 0, f'apt could not install the package in {codename}:\n{output[-4000:]}'
        assert 'install ok installed' in output, output[-4000:]
        assert 'not found' not in output, f'the package\'s programs do not load in {codename}:\n{output[-4000:]}'


def for_each_release(check, releases=None):
    """Runs a check in every release and fails after all of them with the ones that failed."""
    failed = []
    for codename in RELEASES if releases is None else releases:
        try:
            check(codename, make_system(codename))
            print(f'  {codename}: passed')
        except Exception as e:
            failed.append(f'{codename}: {type(e).__name__}: {e}')
    assert not failed, '\n  ' + '\n  '.join(failed)


def test_sample_disc_in_each_release():
    for_each_release(lambda codename, system: shows_disc_runs_and_closes(codename, system, harness.EXECUTABLE))


def test_package_installs_in_each_release():
    if BUILD is None:
        print('  no build folder given: the package is not tried')
        return
    deb = package()
    try:
        for_each_release(lambda codename, system: package_installs_and_loads(codename, system, deb), PACKAGE_RELEASES)
    finally:
        shutil.rmtree(os.path.dirname(deb), ignore_errors=True)


if __name__ == '__main__':
    if os.geteuid() != 0:
        print('SKIP: the Debian release systems need root (chroot, mounts); run as root to try them')
        raise SystemExit(77)
    harness.main([test_sample_disc_in_each_release, test_package_installs_in_each_release])
