#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it.
# With --fix, formats them in place instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/tovrin-format.$$; then
  grep -E '^[^ ].*: error:' /tmp/tovrin-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "format: run 'bash tools/check-format.sh --fix'" >&2
  rm -f /tmp/tovrin-format.$$
  exit 1
fi
rm -f /tmp/tovrin-format.$$
