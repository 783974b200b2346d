#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it, or
# when pyflakes finds a fault in its Python (a name unused or undefined, an import
# shadowed, an f-string without a field); it leaves layout alone.
# With --fix, formats the C++ files in place instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  [ ${#files[@]} -eq 0 ] || clang-format -i "${files[@]}"
  exit 0
fi
mapfile -t scripts < <(git ls-files '*.py')
if [ ${#scripts[@]} -gt 0 ] && ! pyflakes3 "${scripts[@]}" >&2; then
  echo "python: mend what pyflakes found above" >&2
  exit 1
fi
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/tovrin-format.$$; then
  grep -E '^[^ ].*: error:' /tmp/tovrin-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "format: run 'bash tools/check-format.sh --fix'" >&2
  rm -f /tmp/tovrin-format.$$
  exit 1
fi
rm -f /tmp/tovrin-format.$$
