#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a temporary root
# (dpkg -x: no installation, no root) and runs the unpacked tovrin-check on the
# unpacked sample disc. Prints the package's contents.
#
#     bash tests/package/test_package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends|Section):'
dpkg-deb -c "$deb" | tee "$work/contents"
# The program opens WebKitGTK at run time, which the library scan cannot see.
dpkg-deb -f "$deb" Depends | grep -q 'libwebkit2gtk-4\.1-0' ||
  { echo "FAIL: the package does not depend on libwebkit2gtk-4.1-0"; exit 1; }

for path in usr/bin/tovrin usr/bin/tovrin-check usr/share/applications/tovrin.desktop \
            usr/share/icons/hicolor/32x32/apps/tovrin.png usr/share/doc/tovrin/configuring.md \
            usr/share/doc/tovrin/sample-disc.png usr/share/doc/tovrin/README.md \
            usr/share/doc/tovrin/examples/disc/Vq_Auto.ini; do
  grep -q " \./$path\$" "$work/contents" || { echo "FAIL: the package lacks /$path"; exit 1; }
done

dpkg -x "$deb" "$work/root"
status=0
report=$("$work/root/usr/bin/tovrin-check" "$work/root/usr/share/doc/tovrin/examples/disc") || status=$?
echo "$report"
expected="0 errors, 0 warnings: the disc starts without an error box"
if [ "$status" -ne 0 ] || [ "$report" != "$expected" ]; then
  echo "FAIL: the unpacked tovrin-check exited $status on the unpacked sample disc"
  exit 1
fi
echo "PASS: the unpacked tovrin-check finds the unpacked sample disc clean"
