#!/usr/bin/env bash
# Prints the Debian dependencies of programs built on an older system than this one (the
# portable build): the package of each library they link, with no version, and the C
# library at the version its programs ask for. dpkg-shlibdeps would take the versions of
# this system's libraries for some (libisofs6, say), which older systems do not have.
#
#     bash tools/package-depends.sh PROGRAM...
set -euo pipefail
glibc=$(objdump -T "$@" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -Vu | tail -n 1)
[ -n "$glibc" ] || { echo "package-depends: no glibc version needed by $*" >&2; exit 1; }
packages=()
known=$(ldconfig -p)
for soname in $(objdump -p "$@" | awk '$1 == "NEEDED" { print $2 }' | sort -u); do
  case $soname in
    libc.so.* | libm.so.* | libpthread.so.* | libdl.so.* | librt.so.* | ld-linux*) continue ;;
  esac
  path=$(awk -v name="$soname" '$1 == name && /x86-64/ { print $NF; exit }' <<<"$known")
  [ -n "$path" ] || { echo "package-depends: $soname is not installed here" >&2; exit 1; }
  owner=""
  for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
    owner=$(dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p' || true)
    [ -z "$owner" ] || break
  done
  [ -n "$owner" ] || { echo "package-depends: no package has $path" >&2; exit 1; }
  packages+=("$owner")
done
printf 'libc6 (>= %s)' "$glibc"
printf '%s\n' "${packages[@]}" | sort -u | while read -r package; do printf ', %s' "$package"; done
echo
