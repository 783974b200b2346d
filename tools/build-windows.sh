#!/usr/bin/env bash
# Cross-compiles the Windows program and its unit tests into build-windows/ (or
# $TOVRIN_WINDOWS_BUILD_DIR) with Debian's mingw-w64: build-windows/tovrin.exe, optimised
# (Release, or $TOVRIN_WINDOWS_BUILD_TYPE) and stripped, with the compiler's runtime inside.
# Further arguments go to CMake's configure step (e.g. -DTOVRIN_WERROR=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${TOVRIN_WINDOWS_BUILD_DIR:-$here/build-windows}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="${TOVRIN_WINDOWS_BUILD_TYPE:-Release}" -DTOVRIN_WERROR=$werror "$@" >/dev/null
cmake --build "$build"
