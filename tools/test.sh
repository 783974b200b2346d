#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests and real-window tests, then the same
# for the Windows program under Wine, then the unit tests and some real-window tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for
# a short time on its corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRIN_BUILD_DIR:-$here/build}
bash "$here/tools/build.sh"
bash "$here/tools/check-format.sh"
ctest --test-dir "$build" --output-on-failure -j2

# The Windows program and its unit tests, cross-compiled and run under Wine.
windows=${TOVRIN_WINDOWS_BUILD_DIR:-$here/build-windows}
TOVRIN_WINDOWS_BUILD_DIR=$windows bash "$here/tools/build-windows.sh"
ctest --test-dir "$windows" --output-on-failure -j2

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
  for target in profile bitmap icon metafile; do
    echo "fuzz_$target: $seconds s"
    bash "$here/fuzz/run.sh" "$target" "$seconds" >"$here/fuzz/out/$target.log" 2>&1 || {
      tail -n 60 "$here/fuzz/out/$target.log"
      exit 1
    }
    grep -E '^#[0-9]+[[:space:]]+DONE' "$here/fuzz/out/$target.log" || true
  done
fi
