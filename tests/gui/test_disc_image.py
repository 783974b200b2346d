"""Real-window test of a disc image as an author makes it: the sample disc with the
built programs, written by `tovrin-check --image`, listed by xorriso (names, modes,
label), mounted read-only as a loop device and started from the mount the way a Linux
desktop starts a medium (its `autorun` script): the window comes, shows the welcome
page, and the Run button opens the selected entry's file from the medium.

Mounting needs root, a loop device and a kernel that reads ISO 9660. Without one of
them, the test says why and starts the disc from the image's contents as xorriso extracts them (Rock Ridge
names and modes) instead, so the image is still shown to work."""

import contextlib
import os
import shutil
import stat
import subprocess
import tempfile

import discs
import harness
from discs import LIST, PAGE_VIEW
from pixels import Shot, close

PAGE_BACKGROUND = (16, 26, 48)   # body colour of the sample pages
LABEL = 'Tovrin Sample Disc'     # the sample's autorun.inf label=
BUILD = os.path.dirname(harness.EXECUTABLE) if harness.EXECUTABLE else None


def run(*command, timeout=300):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout)


def author_disc(folder):
    """The sample disc with the programs beside it, as the guide says."""
    shutil.copytree(os.path.join(harness.SOURCE_DIR, 'examples', 'disc'), folder)
    shutil.copy2(harness.EXECUTABLE, os.path.join(folder, 'tovrin'))
    windows = os.path.join(BUILD, 'windows', 'tovrin.exe')
    if os.path.exists(windows):
        shutil.copy2(windows, os.path.join(folder, 'tovrin.exe'))
    return folder


def listing(image):
    """Path -> mode text, from xorriso's long listing of the Rock Ridge tree."""
    out = run('xorriso', '-indev', image, '-find', '/', '-exec', 'lsdl').stdout
    return {line.split("'")[1]: line.split()[0] for line in out.splitlines() if line[:1] in '-d'}


def expected_listing(folder):
    """What the image should hold: every name as written; read-only for all, execute
    bits for all where the file had one."""
    expected = {'/': 'dr-xr-xr-x'}
    for parent, dirs, files in os.walk(folder):
        for name in dirs + files:
            full = os.path.join(parent, name)
            path = '/' + os.path.relpath(full, folder)
            if name in dirs:
                expected[path] = 'dr-xr-xr-x'
            else:
                expected[path] = '-r-xr-xr-x' if os.stat(full).st_mode & 0o111 else '-r--r--r--'
    return expected


@contextlib.contextmanager
def mounted(image, where):
    """The image mounted read-only on a loop device at where; yields where, or None with
    the reason printed when this machine cannot mount it."""
    if os.geteuid() != 0:
        print('SKIP mount: not root, so the image is not mounted as a loop device')
        yield None
        return
    free = run('losetup', '-f', timeout=60)
    if free.returncode != 0:
        print('SKIP mount: this machine gives no loop device (losetup -f:', (free.stderr or free.stdout).strip() + ')')
        yield None
        return
    result = run('mount', '-o', 'loop,ro', image, where, timeout=60)
    if result.returncode != 0:
        with open('/proc/filesystems') as f:
            kernel_reads_iso = 'iso9660' in f.read()
        if 'unknown filesystem type' in result.stderr and not kernel_reads_iso:
            print('SKIP mount: this kernel has no ISO 9660 file system (not in /proc/filesystems, '
                  'and it cannot be loaded here), so a loop mount is impossible on this machine:',
                  result.stderr.strip())
            yield None
            return
        raise AssertionError(f'mount -o loop,ro failed as root: {result.stderr.strip()}')
    try:
        yield where
    finally:
        # Everything started from the medium has ended by now (the display is closed).
        harness.wait_for(lambda: run('umount', where, timeout=60).returncode == 0, timeout=30,
                         what='the image to unmount')


def extracted(image, where):
    """The image's Rock Ridge tree copied out by xorriso, names and modes as recorded."""
    result = run('xorriso', '-osirrox', 'on', '-indev', image, '-extract', '/', where)
    assert result.returncode == 0, result.stderr
    return where


def make_writable(folder):
    for parent, dirs, _ in os.walk(folder):
        for name in dirs:
            os.chmod(os.path.join(parent, name), stat.S_IRWXU)
    os.chmod(folder, stat.S_IRWXU)


def test_image_lists_mounts_and_starts():
    with contextlib.ExitStack() as stack:
        work = tempfile.mkdtemp(prefix='tovrin-image-')
        stack.callback(shutil.rmtree, work, ignore_errors=True)
        stack.callback(make_writable, work)
        disc = author_disc(os.path.join(work, 'disc'))
        image = os.path.join(work, 'sample.iso')

        check = run(os.path.join(BUILD, 'tovrin-check'), '--image', image, disc)
        print(check.stdout + check.stderr)
        assert check.returncode == 0 and f'image written: {image} (volume label "{LABEL}")' in check.stdout, \
            check.stdout + check.stderr

        modes = listing(image)
        print('\n'.join(f'{mode} {path}' for path, mode in sorted(modes.items())))
        assert modes == expected_listing(disc), modes
        assert modes['/tovrin'] == modes['/autorun'] == '-r-xr-xr-x', modes
        volume = run('xorriso', '-indev', image, '-pvd_info').stdout
        assert f'Volume Id    : {LABEL}' in volume, volume

        mount_point = os.path.join(work, 'mnt')
        os.mkdir(mount_point)
        medium = stack.enter_context(mounted(image, mount_point))
        if medium is None:
            medium = extracted(image, os.path.join(work, 'extracted'))
            print('started from the extracted image at', medium)
        else:
            print('started from the loop mount at', medium)
        assert os.stat(os.path.join(medium, 'tovrin')).st_mode & 0o111, 'tovrin kept its execute bit'

        display = stack.enter_context(harness.Display())
        home = display.private_home()
        program = display.start_in_place(os.path.join(medium, 'autorun'))   # as a desktop offers it
        window = discs.main_window(program)

        def origin():
            window.refresh()
            return window.x + discs.FRAME, window.y + discs.FRAME

        px, py, pw, ph = PAGE_VIEW

        def page_shown():
            ox, oy = origin()
            shot = Shot.take(display.name)
            return shot if close(shot.pixel(ox + px + 4, oy + py + ph - 4), PAGE_BACKGROUND, 3) else None
        shot = harness.wait_for(page_shown, timeout=60, what='the welcome page')
        print('screenshot:', shot.save(os.path.join(harness.ARTIFACTS, 'disc-image.png')))

        # Entry 1, "Read me", runs readme.txt: a document, which goes to the default
        # application, from the medium.
        lx, ly, lw, _ = LIST
        ox, oy = origin()
        display.click(ox + lx + lw // 2, oy + ly + 6)         # the first entry
        display.key('Down')                                    # the second: "Read me"

        def page_grid(screen):
            ox, oy = origin()
            return [screen.pixel(ox + px + x, oy + py + y) for y in range(10, ph, 20) for x in range(10, pw, 20)]
        welcome = page_grid(shot)
        harness.wait_for(lambda: sum(a != b for a, b in zip(page_grid(Shot.take(display.name)), welcome)) > 20,
                         timeout=60, what='the "Read me" page')
        left, top, width, height = discs.BOXES['open']
        ox, oy = origin()
        display.click(ox + left + width // 2, oy + top + height // 2)
        opened = harness.wait_for(lambda: [o for o in home.opened() if o.endswith('readme.txt')], timeout=30,
                                  what='the Run button to open readme.txt')
        assert medium in opened[0] or os.path.realpath(medium) in opened[0], opened
        print('opened:', opened)
        print('screenshot:', Shot.take(display.name).save(os.path.join(harness.ARTIFACTS, 'disc-image-run.png')))


if __name__ == '__main__':
    if not shutil.which('xorriso'):
        print('SKIP: xorriso is not installed (tools/setup.sh installs it)')
        raise SystemExit(77)
    harness.main([test_image_lists_mounts_and_starts])
