"""The tovrin-check command itself: JSON also when the check cannot be made, and the
disc image, written only for a disc without errors, listed by xorriso: names as
written, modes (execute bits kept, nothing writable), the volume label from
autorun.inf's label=, and an image inside the disc folder left out of itself.

    python3 tests/check/test_cli.py build/tovrin-check
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.abspath(sys.argv[1])
MENU = ('[img]\r\n[cd title]\r\ntext=Garden\r\ncolor=clWhite\r\nsize=10\r\ntop=20\r\nleft=110\r\n'
        '[menu font]\r\nback=clWhite\r\ncolor=clBlack\r\nsize=9\r\n[start]\r\nstart=Pages\\Start.htm\r\n'
        '[menu]\r\na=One\r\n[links]\r\n0=Pages\\Start.htm\r\n[files]\r\n0=Run Me.sh\r\n')


def run(*args):
    result = subprocess.run([CHECK, *args], capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(text if isinstance(text, bytes) else text.encode())
    os.chmod(path, mode)


def make_disc(folder):
    write(os.path.join(folder, 'Vq_Auto.ini'), MENU)
    write(os.path.join(folder, 'Pages', 'Start.htm'), '<p>start</p>')
    write(os.path.join(folder, 'Run Me.sh'), '#!/bin/sh\necho hi\n', 0o700)
    # An x86-64 Linux program's header: machine 62, no sections.
    header = b'\x7fELF\x02\x01\x01' + bytes(9) + b'\x03\x00\x3e\x00\x01' + bytes(64 - 21)
    write(os.path.join(folder, 'tovrin'), header, 0o755)
    write(os.path.join(folder, 'tovrin.exe'), b'MZ\x90\x00')
    write(os.path.join(folder, 'autorun'), '#!/bin/sh\nexec ./tovrin\n', 0o755)
    write(os.path.join(folder, 'autorun.inf'), '[autorun]\r\nopen=tovrin.exe\r\nlabel=Garden Tools 2026\r\n')


def xorriso(image, *commands):
    return subprocess.run(['xorriso', '-indev', image, *commands], capture_output=True, text=True,
                          timeout=120, check=True).stdout


def test_json_when_the_check_cannot_be_made(tmp):
    for args in (['--json', os.path.join(tmp, 'absent')], ['--json'], ['--json', '--image']):
        status, out, _ = run(*args)
        assert status == 2, (args, status)
        report = json.loads(out)
        assert report['exit_status'] == 2 and report['error'] and report['findings'] == [], report


def test_image_of_a_disc_with_errors_is_not_written(tmp):
    disc = os.path.join(tmp, 'bad')
    make_disc(disc)
    write(os.path.join(disc, 'Vq_Auto.ini'), MENU.replace('size=9', 'size=nine'))
    image = os.path.join(tmp, 'bad.iso')
    status, out, err = run('--json', '--image', image, disc)
    report = json.loads(out)
    assert status == 1 and report['exit_status'] == 1, (status, out)
    assert report['image'] == {'path': image, 'written': False, 'reason': 'the disc has errors'}, report
    assert 'no image written' in err and not os.path.exists(image), err


def test_image_keeps_names_modes_and_label(tmp):
    disc = os.path.join(tmp, 'disc')
    make_disc(disc)
    image = os.path.join(disc, 'garden.iso')   # inside the disc: left out of itself
    status, out, err = run('--image', image, disc)
    assert status == 0, (status, out, err)
    assert 'image written: %s (volume label "Garden Tools 2026")' % image in out, out

    listing = xorriso(image, '-find', '/', '-exec', 'lsdl')
    print(listing)
    modes = {}
    for line in listing.splitlines():
        if line.startswith(('-', 'd')):
            modes[line.split("'")[1]] = line.split()[0]
    assert modes == {
        '/': 'dr-xr-xr-x', '/Vq_Auto.ini': '-r--r--r--', '/Pages': 'dr-xr-xr-x',
        '/Pages/Start.htm': '-r--r--r--', '/Run Me.sh': '-r-xr-xr-x', '/tovrin': '-r-xr-xr-x',
        '/tovrin.exe': '-r--r--r--', '/autorun': '-r-xr-xr-x', '/autorun.inf': '-r--r--r--',
    }, modes
    info = xorriso(image, '-pvd_info')
    assert "Volume Id    : Garden Tools 2026" in info, info
    # Windows reads the Joliet tree: the same names, letter case and blanks kept.
    joliet = subprocess.run(['xorriso', '-read_fs', 'norock', '-indev', image, '-find', '/'],
                            capture_output=True, text=True, timeout=120, check=True).stdout
    names = [line.strip("'") for line in joliet.splitlines()]
    for name in ('/Vq_Auto.ini', '/Pages/Start.htm', '/Run Me.sh', '/autorun.inf'):
        assert name in names, (name, names)


def main():
    if not shutil.which('xorriso'):
        print('SKIP: xorriso is not installed (tools/setup.sh installs it)')
        return 77
    failed = 0
    for test in (test_json_when_the_check_cannot_be_made, test_image_of_a_disc_with_errors_is_not_written,
                 test_image_keeps_names_modes_and_label):
        tmp = tempfile.mkdtemp(prefix='tovrin-check-cli-')
        try:
            test(tmp)
            print('PASS', test.__name__)
        except Exception as e:   # report every test, then fail
            failed += 1
            print('FAIL', test.__name__, repr(e))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
