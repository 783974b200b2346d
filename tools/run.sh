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
cp "$build/tovrin" "$disc/tovrin"
exec "$disc/tovrin"
