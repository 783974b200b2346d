#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests and real-window tests; the portable
# Linux program's build and check (root only); the same tests for the Windows program
# under Wine; the unit tests and some real-window tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer; then each fuzz target for a short time on its corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRIN_BUILD_DIR:-$here/build}
bash "$here/tools/setup.sh"
# The minimal Debian 11, 12 and 13 systems of the release test below are made (once per
# machine) while the programs build: their time goes mostly to downloads.
systems_log=$(mktemp)
systems_pid=""
if [ "$(id -u)" -eq 0 ]; then
  bash "$here/tools/debian-system.sh" bullseye bookworm trixie >"$systems_log" 2>&1 </dev/null &
  systems_pid=$!
fi
bash "$here/tools/build.sh"
bash "$here/tools/check-format.sh"
ctest --test-dir "$build" --output-on-failure -j2

# The portable program and the Debian systems need root (debootstrap, chroot, mounts).
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the portable Linux program and the Debian 11, 12 and 13 tests need root" >&2
  rm -f "$systems_log"
else
  # The portable Linux program for discs, built in a Debian 11 system (root only): what it
  # needs of the system it runs on, and its size.
  portable=${TOVRIN_PORTABLE_BUILD_DIR:-$here/build-portable}
  bash "$here/tools/build-portable.sh"
  python3 "$here/tests/portable/check_portable.py" "$portable/tovrin"
  # The package a user gets carries the portable programs: made and checked again with
  # them (the build folder names them only for as long as that takes).
  cmake -DTOVRIN_PORTABLE_DIR="$portable" "$build" >/dev/null
  status=0
  bash "$here/tests/package/test_package.sh" "$build" || status=$?

  # The Linux program on the sample disc in each of those systems, started as a normal
  # user on Xvfb, and the Debian package installed in each with apt; a system that could
  # not be made fails it.
  if [ -n "$systems_pid" ] && ! wait "$systems_pid"; then
    cat "$systems_log"
    echo "the Debian systems could not be made" >&2
    cmake -DTOVRIN_PORTABLE_DIR= "$build" >/dev/null
    exit 1
  fi
  rm -f "$systems_log"
  # The package is made again and installed in each with the portable programs; its
  # dependencies come from them (cmake/PortableDepends.cmake), so Debian 11 takes it too.
  if [ "$status" -eq 0 ]; then
    python3 "$here/tests/systems/test_debian_releases.py" "$portable/tovrin" "$here" "$build" || status=$?
  fi
  cmake -DTOVRIN_PORTABLE_DIR= "$build" >/dev/null
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
  # The page view in each of them: the start page, and a page's every way to a web address
  # refused as on this machine. Root only too.
  status=0
  python3 "$here/tests/systems/test_debian_page_view.py" "$portable/tovrin" "$here" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
fi

# The Windows program and its unit tests, cross-compiled and run under Wine.
windows=${TOVRIN_WINDOWS_BUILD_DIR:-$here/build-windows}
TOVRIN_WINDOWS_BUILD_DIR=$windows bash "$here/tools/build-windows.sh"
# The Windows disc checker is held against the Linux one built above.
TOVRIN_LINUX_CHECKER=$build/tovrin-check ctest --test-dir "$windows" --output-on-failure -j2

# The GTK program under AddressSanitizer and UndefinedBehaviorSanitizer: all unit tests
# (the GTK backend's among them) and the real-window tests of the sample disc, the menu
# list and the page view, with the options of tools/sanitizer/options.sh.
asan=${TOVRIN_ASAN_BUILD_DIR:-$here/build-asan}
TOVRIN_BUILD_DIR=$asan bash "$here/tools/build.sh" -DTOVRIN_SANITIZE=ON -DTOVRIN_GTK=ON -DTOVRIN_WINDOWS_PROGRAM=OFF
(
  source "$here/tools/sanitizer/options.sh"
  ctest --test-dir "$asan" -L unit --output-on-failure -j2
  ctest --test-dir "$asan" -L gui -R '^gui\.(test_sample_disc|test_menu_list|test_page_view)$' --output-on-failure
)

# TOVRIN_FUZZ_SECONDS=0 leaves the fuzz runs out.
seconds=${TOVRIN_FUZZ_SECONDS:-30}
if [ "$seconds" -gt 0 ]; then
  mkdir -p "$here/fuzz/out"
  for target in profile bitmap icon metafile elf; do
    echo "fuzz_$target: $seconds s"
    bash "$here/fuzz/run.sh" "$target" "$seconds" >"$here/fuzz/out/$target.log" 2>&1 || {
      tail -n 60 "$here/fuzz/out/$target.log"
      exit 1
    }
    grep -E '^#[0-9]+[[:space:]]+DONE' "$here/fuzz/out/$target.log" || true
  done
fi
