#!/usr/bin/env bash
# Builds build-portable/tovrin: the Linux program for a disc, which must start on every
# desktop since 2020. It is compiled inside a Debian 11 (bullseye) system, so it needs
# nothing of the C library newer than glibc 2.31, with clang and libc++ from bullseye's
# updates; the C++ runtime and libgcc are linked in, so the program needs no libstdc++
# of any version. WebKitGTK is opened at run time and only its headers are used here.
# The disc checker, build-portable/tovrin-check, is built the same way for the package.
#
# The build system is made once per machine with debootstrap under
# ${TOVRIN_SYSTEMS_CACHE:-/var/cache/tovrin}/bullseye-build and reused; a stamp written
# last marks it complete, and one that was left half made is made again. Root only.
# Every mount lives in a private mount namespace, so none outlives the script, however
# it ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${TOVRIN_PORTABLE_BUILD_DIR:-$here/build-portable}
cache=${TOVRIN_SYSTEMS_CACHE:-/var/cache/tovrin}
base=$cache/bullseye-build
mirror=${TOVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${TOVRIN_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

if [ "$(id -u)" -ne 0 ]; then
  echo "build-portable: must run as root (it makes and enters a Debian 11 build system with debootstrap and chroot)" >&2
  exit 1
fi
case "$out" in
  "$here"/*) ;;
  *) echo "build-portable: the build folder must lie inside the clone ($here)" >&2; exit 1 ;;
esac

# What the build needs, and nothing else: clang 16 and its libc++ (bullseye's WebKitGTK
# is built with them, and its packages exclude any other libc++), the headers of GTK 3,
# WebKitGTK 4.0 (the only WebKitGTK bullseye has; the program opens 4.1 or 4.0 itself),
# libpng and libisofs (the disc checker's, which the configuration step looks for).
# WebKitGTK comes from bullseye's last point release, whose files stay put, not from
# its security updates, which replace theirs.
webkit=(
  libwebkit2gtk-4.0-dev libwebkit2gtk-4.0-37 gir1.2-webkit2-4.0
  libjavascriptcoregtk-4.0-dev libjavascriptcoregtk-4.0-18 gir1.2-javascriptcoregtk-4.0
)
packages=(
  cmake ninja-build pkg-config
  clang-16 libc++-16-dev libc++abi-16-dev
  libgtk-3-dev libpng-dev libisofs-dev
  "${webkit[@]/%//bullseye}"
)
stamp_text="bullseye ${packages[*]}"

in_base() {
  # The clone is seen inside the build system at its own path, so the paths CMake
  # records are the same inside and out.
  unshare --mount --propagation private -- sh -euc '
    base=$1; here=$2; shift 2
    mount -t proc proc "$base/proc"
    mkdir -p "$base$here"
    mount --bind "$here" "$base$here"
    exec chroot "$base" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive "$@"
  ' sh "$base" "$here" "$@"
}

fail() {
  tail -n 30 "$cache/bullseye-build.log" >&2
  echo "build-portable: $1 (log: $cache/bullseye-build.log)" >&2
  exit 1
}

# Two steps, each complete or done again: debootstrap into a new folder, which takes
# the system's name only when it succeeded; then the packages, after which the stamp
# is written.
make_base() {
  local started=$SECONDS
  echo "build-portable: making the Debian 11 build system in $base (once per machine)" >&2
  : >"$cache/bullseye-build.log"
  if [ ! -d "$base" ]; then
    # No mount can be left inside it (they die with their namespace), but never cross
    # into another file system all the same.
    rm -rf --one-file-system "$base.new"
    unshare --mount --propagation private -- \
      debootstrap --variant=minbase bullseye "$base.new" "$mirror" </dev/null >>"$cache/bullseye-build.log" 2>&1 ||
      fail "debootstrap failed"
    mv "$base.new" "$base"
  fi
  rm -f "$base/.tovrin-complete"
  printf 'deb %s bullseye main\ndeb %s bullseye-updates main\ndeb %s bullseye-security main\n' \
    "$mirror" "$mirror" "$security" >"$base/etc/apt/sources.list"
  cp /etc/resolv.conf "$base/etc/resolv.conf" 2>/dev/null || true
  # No service starts inside the build system.
  printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d"
  chmod 755 "$base/usr/sbin/policy-rc.d"
  {
    in_base dpkg --configure -a &&
      in_base apt-get update &&
      in_base apt-get install -y --no-install-recommends "${packages[@]}" &&
      in_base apt-get clean
  } </dev/null >>"$cache/bullseye-build.log" 2>&1 || fail "installing the build packages failed"
  printf '%s\n' "$stamp_text" >"$base/.tovrin-complete"
  echo "build-portable: build system made in $((SECONDS - started)) s" >&2
}

mkdir -p "$cache"
# One run at a time per machine: making the build system and building in it.
exec 9>"$cache/bullseye-build.lock"
flock 9
if [ ! -f "$base/.tovrin-complete" ] || [ "$(cat "$base/.tovrin-complete")" != "$stamp_text" ]; then
  make_base
fi

started=$SECONDS
# Release with libc++, and libc++, libc++abi and libgcc taken from their static
# archives; each function in its own section so the linker drops what nothing calls.
cflags="-ffunction-sections -fdata-sections"
ldflags="-stdlib=libc++ -nostdlib++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed -s"
libs="-Wl,-Bstatic -lc++ -lc++abi -Wl,-Bdynamic -lpthread"
in_base cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="-stdlib=libc++ $cflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_CXX_STANDARD_LIBRARIES="$libs" \
  -DTOVRIN_TESTS=OFF -DTOVRIN_WINDOWS_PROGRAM=OFF -DTOVRIN_WERROR=OFF >/dev/null
in_base cmake --build "$out" --target tovrin tovrin-check -- -j2
echo "build-portable: $out/tovrin and tovrin-check built in $((SECONDS - started)) s" >&2
