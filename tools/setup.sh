#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tovrin need.
# Does nothing when they are all present; never asks a question.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libpng-dev
  fonts-liberation fonts-dejavu-core
  xvfb xdotool imagemagick openbox x11-utils xclip python3 pyflakes3
  dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi python3-pyatspi
  clang libclang-rt-14-dev clang-format
  mingw-w64 wine wine64 googletest
  dpkg-dev file desktop-file-utils debootstrap
  libisofs-dev xorriso lintian appstream
)
if [ "${TOVRIN_SETUP_EXTRA:-}" != "" ]; then
  read -r -a extra <<<"$TOVRIN_SETUP_EXTRA"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
