"""The installed desktop entry is the desktop's handler for a disc made with Tovrin:
the Debian package is built and unpacked into a temporary root, the desktop's data
folders point there alone, and GIO is asked as a file manager asks when a medium is
mounted: which content types the medium has, which application handles them, and
what that application's command gets for the medium.

    /usr/bin/python3 tests/package/test_desktop_handler.py BUILD_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile

build = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix='tovrin-handler-')
try:
    out = os.path.join(work, 'out')
    made = subprocess.run(['cpack', '-G', 'DEB', '-B', out], cwd=build, capture_output=True, text=True)
    if made.returncode != 0:
        print(made.stdout + made.stderr)
        sys.exit(1)
    deb = next(os.path.join(out, f) for f in os.listdir(out) if f.endswith('.deb'))
    root = os.path.join(work, 'root')
    subprocess.run(['dpkg-deb', '-x', deb, root], check=True)
    # What installing does besides unpacking: the desktop's trigger indexes the entries'
    # content types, the index GIO reads.
    subprocess.run(['update-desktop-database', os.path.join(root, 'usr', 'share', 'applications')], check=True)

    # The unpacked package's data first, then the system's (its content-type database),
    # and no user's choices. The entry's program is looked up in PATH: a recorder
    # stands first.
    for folder in ('home', 'config', 'bin'):
        os.makedirs(os.path.join(work, folder))
    recorded = os.path.join(work, 'arguments.txt')
    recorder = os.path.join(work, 'bin', 'tovrin')
    with open(recorder, 'w') as f:
        f.write(f'#!/bin/sh\nfor a in "$@"; do printf "%s\\n" "$a"; done > {recorded}\n')
    os.chmod(recorder, 0o755)
    os.environ.update(XDG_DATA_DIRS=os.path.join(root, 'usr', 'share') + os.pathsep + '/usr/share',
                      XDG_DATA_HOME=os.path.join(work, 'home'),
                      XDG_CONFIG_HOME=os.path.join(work, 'config'), XDG_CONFIG_DIRS=os.path.join(work, 'config'),
                      PATH=os.path.join(work, 'bin') + os.pathsep + os.environ.get('PATH', ''))

    import gi  # noqa: E402  (after the environment that GIO reads once)
    gi.require_version('Gio', '2.0')
    from gi.repository import Gio  # noqa: E402

    def handler(content_type):
        app = Gio.AppInfo.get_default_for_type(content_type, False)
        return app.get_id() if app else None

    # The bundled sample disc starts itself on both systems: autorun.inf and autorun.
    sample = os.path.join(root, 'usr', 'share', 'doc', 'tovrin', 'examples', 'disc')
    types = Gio.content_type_guess_for_tree(Gio.File.new_for_path(sample))
    assert set(types) == {'x-content/win32-software', 'x-content/unix-software'}, types
    for content_type in types:
        assert handler(content_type) == 'tovrin.desktop', (content_type, handler(content_type))
    app = Gio.DesktopAppInfo.new('tovrin.desktop')
    assert app.get_filename() == os.path.join(root, 'usr', 'share', 'applications', 'tovrin.desktop')

    # A disc made on Windows (the menu and tovrin.exe, no Linux program) is offered too.
    windows_disc = os.path.join(work, 'WINDISC')
    shutil.copytree(sample, windows_disc, ignore=shutil.ignore_patterns('autorun'))
    with open(os.path.join(windows_disc, 'tovrin.exe'), 'wb') as f:
        f.write(b'MZ')
    types = Gio.content_type_guess_for_tree(Gio.File.new_for_path(windows_disc))
    assert types == ['x-content/win32-software'], types
    assert handler(types[0]) == 'tovrin.desktop'

    # What the program gets when the desktop starts it for the medium: the folder.
    assert app.launch([Gio.File.new_for_path(windows_disc)], None)
    for _ in range(100):
        if os.path.exists(recorded) and open(recorded).read().endswith('\n'):
            break
        subprocess.run(['sleep', '0.1'])
    with open(recorded) as f:
        arguments = f.read().split('\n')[:-1]
    assert arguments == ['--choose', windows_disc], arguments
    print('PASS: the unpacked tovrin.desktop handles', ', '.join(sorted({'x-content/win32-software',
                                                                        'x-content/unix-software'})),
          'and gets the medium\'s folder')
finally:
    shutil.rmtree(work, ignore_errors=True)
