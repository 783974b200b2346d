"""The Windows disc checker under Wine: the sample disc, with both programs copied in,
has nothing to report; a disc with faults gets the same findings, lines and kinds as
from the Linux checker run on the same folder.

    python3 tests/check/wine_checker.py build-windows/tovrin-check.exe SOURCE_DIR [LINUX_CHECKER]

The Linux checker is the third argument, else $TOVRIN_LINUX_CHECKER, else build/tovrin-check
of the source tree.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

WINDOWS_CHECK, SOURCE = (os.path.abspath(a) for a in sys.argv[1:3])
LINUX_CHECK = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.environ.get(
    'TOVRIN_LINUX_CHECKER', os.path.join(SOURCE, 'build', 'tovrin-check')))
WINE_RUN = os.path.join(SOURCE, 'tools', 'wine-run.sh')
# An ELF header of an x86-64 Linux program that names no library: nothing to warn about.
PROGRAM_FOR_LINUX = (b'\x7fELF\x02\x01\x01\x00' + bytes(8) + struct.pack('<HHI', 2, 62, 1) + bytes(40))
PROGRAM_FOR_WINDOWS = b'MZ\x90\x00'


def windows_path(path):
    """Wine's Z: drive is the whole file system."""
    return 'Z:' + path.replace('/', '\\')


def check_on_windows(folder):
    result = subprocess.run(['bash', WINE_RUN, WINDOWS_CHECK, '--json', windows_path(folder)],
                            capture_output=True, timeout=300)
    return result.returncode, json.loads(result.stdout.decode('utf-8'))


def check_on_linux(folder):
    result = subprocess.run([LINUX_CHECK, '--json', folder], capture_output=True, timeout=300)
    return result.returncode, json.loads(result.stdout.decode('utf-8'))


def write(path, data, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))
    os.chmod(path, mode)


def sample_disc(folder):
    shutil.copytree(os.path.join(SOURCE, 'examples', 'disc'), folder)
    write(os.path.join(folder, 'tovrin'), PROGRAM_FOR_LINUX, 0o755)
    write(os.path.join(folder, 'tovrin.exe'), PROGRAM_FOR_WINDOWS)


def edit(path, old, new):
    with open(path, 'rb') as f:
        text = f.read().decode('utf-8')
    assert old in text, (path, old)
    write(path, text.replace(old, new, 1))


def break_disc(folder):
    """Faults of the kinds both checkers can see: an error the program would stop at, a
    missing page, a picture found only by ignoring case, a key never read, an
    autorun.inf that names nothing on the disc."""
    menu = os.path.join(folder, 'Vq_Auto.ini')
    with open(menu, 'rb') as f:
        text = f.read().decode('utf-8')
    lines = text.split('\n')
    size = next(i for i, line in enumerate(lines) if line.startswith('size='))
    lines[size] = 'size=nine' + ('\r' if lines[size].endswith('\r') else '')
    text = '\n'.join(lines)
    start = next(line for line in text.split('\n') if line.startswith('start='))
    text = text.replace(start, 'start=pages\\nowhere.htm\r' if start.endswith('\r') else 'start=pages\\nowhere.htm')
    text = text.replace('[cd title]', '[cd title]\ncolour=clRed', 1)
    text = text.replace('logo=skin\\logo.bmp', 'logo=SKIN\\Logo.BMP', 1)
    write(menu, text)
    write(os.path.join(folder, 'autorun.inf'), '[autorun]\r\nopen=setup.exe\r\nlabel=Broken\r\n')


def comparable(report):
    return [{k: f.get(k) for k in ('file', 'line', 'severity', 'kind', 'text', 'message', 'reason')}
            for f in report['findings']]


def main():
    for program in (WINDOWS_CHECK, LINUX_CHECK):
        if not os.path.exists(program):
            print(f'missing {program}: build both checkers first', file=sys.stderr)
            return 1
    with tempfile.TemporaryDirectory(prefix='tovrin-wine-check-') as tmp:
        disc = os.path.join(tmp, 'sample')
        sample_disc(disc)
        status, report = check_on_windows(disc)
        assert status == 0 and report['findings'] == [], (status, report)
        assert report['starts_without_error_box'] is True, report
        print('sample disc: no findings, exit 0')

        broken = os.path.join(tmp, 'broken')
        sample_disc(broken)
        break_disc(broken)
        linux_status, linux = check_on_linux(broken)
        windows_status, windows = check_on_windows(broken)
        kinds = sorted({f['kind'] for f in linux['findings']})
        assert linux_status == 1 and len(kinds) >= 5, (linux_status, linux)
        assert windows_status == linux_status, (windows_status, linux_status)
        assert comparable(windows) == comparable(linux), json.dumps(
            {'linux': comparable(linux), 'windows': comparable(windows)}, indent=1)
        print(f'broken disc: the same {len(linux["findings"])} findings ({", ".join(kinds)}), exit 1')
    return 0


if __name__ == '__main__':
    sys.exit(main())
