#!/usr/bin/env bash
# Configures and builds Tovrin into build/ (or $TOVRIN_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TOVRIN_BUILD_DIR:-$here/build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DTOVRIN_WERROR=$werror "$@" >/dev/null
cmake --build "$build"
