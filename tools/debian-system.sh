#!/usr/bin/env bash
# Makes a minimal Debian system with only what a desktop has at run time (GTK 3, that
# release's WebKitGTK, a font, the MIME database) and prints its folder:
#
#     bash tools/debian-system.sh bullseye|bookworm|trixie ...
#
# Several codenames are made at the same time (most of the time goes to downloads); the
# exit status is 0 only when every one was made.
#
# Systems live outside any clone, in ${TOVRIN_SYSTEMS_CACHE:-/var/cache/tovrin}/CODENAME,
# made once per machine and reused. A stamp written last marks a finished system, so an
# interrupted make is started again; a lock keeps two runs from making one at once.
# Needs root, debootstrap and the network.
set -euo pipefail
if [ $# -gt 1 ]; then
  pids=()
  for one in "$@"; do
    bash "$0" "$one" &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  exit $status
fi
codename=${1:?usage: debian-system.sh bullseye|bookworm|trixie ...}
mirror=${TOVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${TOVRIN_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
cache=${TOVRIN_SYSTEMS_CACHE:-/var/cache/tovrin}

case $codename in
  bullseye) webkit=libwebkit2gtk-4.0-37 ;;
  bookworm | trixie) webkit=libwebkit2gtk-4.1-0 ;;
  *) echo "debian-system: no recipe for '$codename'" >&2; exit 2 ;;
esac
packages=(libgtk-3-0 "$webkit" fonts-dejavu-core shared-mime-info)
# A change here makes every system again on its next use.
recipe="minbase; ${packages[*]}; recipe 1"

system=$cache/$codename
stamp=$system/.tovrin-system
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && { echo "$system"; exit 0; }
[ "$(id -u)" -eq 0 ] || { echo "debian-system: making a system needs root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "debian-system: debootstrap is not installed" >&2; exit 1; }

mkdir -p "$cache"
exec 9>"$cache/$codename.lock"
flock -w 3600 9 || { echo "debian-system: $cache/$codename.lock is held for an hour" >&2; exit 1; }
# Another run may have made it while this one waited.
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && { echo "$system"; exit 0; }

# Left half made. No mount can be inside it (they live in the namespace of the command
# that needs them), but never cross into another file system all the same.
rm -rf --one-file-system "$system"

started=$(date +%s)
echo "debian-system: making $codename in $system" >&2
log=$cache/$codename.log
# debootstrap mounts proc and sys in the system while it works: in a namespace of its
# own, they go with it even when it is stopped.
if ! timeout 1800 unshare --mount --propagation private -- debootstrap --variant=minbase "$codename" "$system" "$mirror" >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "debian-system: debootstrap of $codename failed (log: $log)" >&2
  exit 1
fi

{
  echo "deb $mirror $codename main"
  echo "deb $mirror $codename-updates main"
  echo "deb $security $codename-security main"
} >"$system/etc/apt/sources.list"
# Packages start no services in a system that only runs programs.
printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
chmod 755 "$system/usr/sbin/policy-rc.d"
# proc for the packages' scripts, in a mount namespace of apt's own: it ends with apt,
# however the make ends.
in_system() {
  timeout 1800 unshare --mount --propagation private -- sh -euc '
    system=$1; shift
    mount -t proc proc "$system/proc"
    exec chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"
  ' sh "$system" "$@"
}
if ! { in_system apt-get -o Acquire::Retries=3 update &&
       in_system apt-get -y --no-install-recommends -o Acquire::Retries=3 install "${packages[@]}" &&
       in_system apt-get clean; } </dev/null >>"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "debian-system: installing ${packages[*]} in $codename failed (log: $log)" >&2
  exit 1
fi
echo "$recipe" >"$stamp"
echo "debian-system: made $codename in $(($(date +%s) - started)) s" >&2
echo "$system"
