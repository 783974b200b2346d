#!/usr/bin/env bash
# Cross-compiles the Windows program and its unit tests into build-windows/ (or
# $TOVRIN_WINDOWS_BUILD_DIR) with Debian's mingw-w64: build-windows/tovrin.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TOVRIN_WINDOWS_BUILD_DIR:-$here/build-windows}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DTOVRIN_WERROR=$werror "$@" >/dev/null
cmake --build "$build"
