#!/usr/bin/env bash
# Sets up, builds, lays out a runnable copy of the sample disc and starts Tovrin on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOVRIN_BUILD_DIR:-$here/build}
bash "$here/tools/build.sh"
disc=$build/disc
rm -rf "$disc"
mkdir -p "$disc"
cp -r "$here/examples/disc/." "$disc/"
# This tree's own build, to try a change at once. It needs this system's glibc: a disc
# for others carries the portable build instead (build-portable/tovrin, made by
# tools/build-portable.sh), which tovrin-check tells apart.
cp "$build/tovrin" "$disc/tovrin"
echo "tools/run.sh: $disc/tovrin runs on this system; a disc for others carries build-portable/tovrin" \
  "(bash tools/build-portable.sh)" >&2
exec "$disc/tovrin"
