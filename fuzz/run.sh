#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs one on its corpus.
# usage: fuzz/run.sh TARGET SECONDS [more libFuzzer flags]
#   TARGET: profile, bitmap, icon, metafile or elf. New inputs go to fuzz/out/TARGET/corpus
#   and failing ones to fuzz/out/TARGET/ (ignored by git); the committed seeds and
#   regressions are only read.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target: profile, bitmap, icon, metafile or elf}
seconds=${2:?seconds to run}
shift 2
build=${TOVRIN_FUZZ_BUILD_DIR:-$here/build-fuzz}

bash "$here/tools/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOVRIN_FUZZ=ON -DTOVRIN_GTK=OFF -DTOVRIN_TESTS=OFF >/dev/null
fi
built=$(cmake --build "$build" --target "fuzz_$target" -- -j2 2>&1) || { echo "$built"; exit 1; }

out=$here/fuzz/out/$target
mkdir -p "$out/corpus"
corpora=("$out/corpus" "$here/fuzz/corpus/$target")
[ -d "$here/fuzz/regressions/$target" ] && corpora+=("$here/fuzz/regressions/$target")

# The memory and time bounds per input are built into the targets as well; they are
# repeated here so the command line shows them. The inputs that run faster are mutated
# more often: a few large seeds (a profile of 17 KB to fill a key list, a metafile of
# wide curves) would otherwise take most of a short run's time.
exec "$build/fuzz/fuzz_$target" -rss_limit_mb=512 -malloc_limit_mb=512 -timeout=5 \
  -entropic_scale_per_exec_time=1 -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/" \
  "$@" "${corpora[@]}"
