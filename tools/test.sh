#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests and real-window tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRIN_BUILD_DIR:-$here/build}
bash "$here/tools/build.sh"
ctest --test-dir "$build" --output-on-failure -j2
