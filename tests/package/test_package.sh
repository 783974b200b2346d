#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian (no error, no
# warning), unpacks it into a temporary root (dpkg -x: no installation, no root),
# validates its AppStream file, and makes a disc the way the guide says: the unpacked
# sample disc with the unpacked programs for both systems, checked clean by the
# unpacked tovrin-check. Prints the package's contents and lintian's report.
#
#     bash tests/package/test_package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends|Section):'
dpkg-deb -c "$deb" | tee "$work/contents"
depends=$(dpkg-deb -f "$deb" Depends)
# The program opens WebKitGTK at run time, which the library scan cannot see.
echo "$depends" | grep -q 'libwebkit2gtk-4\.1-0 | libwebkit2gtk-4\.0-37' ||
  fail "the package does not depend on libwebkit2gtk-4.1-0 | libwebkit2gtk-4.0-37"
# The programs packaged: the portable build's when the build folder names one.
portable=$(sed -n 's/^TOVRIN_PORTABLE_DIR:PATH=//p' "$build/CMakeCache.txt")

expected=(usr/bin/tovrin usr/bin/tovrin-check usr/share/applications/tovrin.desktop
          usr/share/icons/hicolor/32x32/apps/tovrin.png usr/share/doc/tovrin/configuring.md
          usr/share/doc/tovrin/sample-disc.png usr/share/doc/tovrin/README.md
          usr/share/doc/tovrin/copyright usr/share/doc/tovrin/changelog.gz
          usr/share/doc/tovrin/examples/disc/Vq_Auto.ini
          usr/share/man/man1/tovrin.1.gz usr/share/man/man1/tovrin-check.1.gz
          usr/share/metainfo/org.example.tovrin.metainfo.xml)
# The Windows program comes with every build that has mingw-w64 (CI always has it).
windows=no
if grep -q '^TOVRIN_MINGW_CXX:FILEPATH=/' "$build/CMakeCache.txt"; then
  windows=yes
  expected+=(usr/lib/tovrin/tovrin.exe)
fi
for path in "${expected[@]}"; do
  grep -q " \./$path\$" "$work/contents" || fail "the package lacks /$path"
done

if command -v lintian >/dev/null; then
  # As a user (lintian refuses to unpack as root without --allow-root).
  lintian --allow-root --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
  echo "lintian:"
  sed 's/^/  /' "$work/lintian"
  if grep -qE '^[EW]: ' "$work/lintian"; then fail "lintian reports errors or warnings"; fi
else
  echo "SKIP: lintian is not installed (tools/setup.sh installs it)"
fi

dpkg -x "$deb" "$work/root"
root=$work/root

# The C library the package asks for is the newest its programs need, and with the
# portable build no newer than Debian 11's (2.31).
needed=$(objdump -T "$root/usr/bin/tovrin" "$root/usr/bin/tovrin-check" |
  grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
floor=$(echo "$depends" | grep -o 'libc6 (>= [0-9][0-9.]*' | sed 's/.*>= //')
echo "glibc: the programs need $needed, the package asks for libc6 (>= $floor)"
[ -n "$needed" ] && [ -n "$floor" ] || fail "no glibc version found (needed: '$needed', asked: '$floor')"
[ "$(printf '%s\n%s\n' "$needed" "$floor" | sort -V | head -n 1)" = "$needed" ] ||
  fail "the package asks for libc6 $floor, older than the $needed its programs need"
if [ -n "$portable" ] && [ "$(printf '2.31\n%s\n' "$floor" | sort -V | tail -n 1)" != 2.31 ]; then
  fail "the package carries the portable build but asks for libc6 $floor, newer than Debian 11's 2.31"
fi

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tovrin.metainfo.xml" ||
    fail "appstreamcli does not accept the metainfo file"
else
  echo "SKIP: appstreamcli is not installed (tools/setup.sh installs it)"
fi

# A disc as the guide makes it: the sample, and the two programs beside it.
cp -r "$root/usr/share/doc/tovrin/examples/disc" "$work/disc"
cp "$root/usr/bin/tovrin" "$work/disc/"
if [ "$windows" = yes ]; then
  file "$root/usr/lib/tovrin/tovrin.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
    fail "/usr/lib/tovrin/tovrin.exe is not a 64-bit Windows program: $(file -b "$root/usr/lib/tovrin/tovrin.exe")"
  cp "$root/usr/lib/tovrin/tovrin.exe" "$work/disc/"
fi
status=0
report=$("$root/usr/bin/tovrin-check" "$work/disc") || status=$?
echo "$report"
# This build's own program needs the C library it was built with: the checker says so
# when that is newer than 2.31 (one warning), and nothing else about the disc.
findings=$(echo "$report" | grep -c ': \(warning\|error\): ' || true)
if [ -z "$portable" ] && echo "$report" | grep -q '^tovrin: warning: the Linux program needs glibc'; then
  echo "NOTE: the package carries this build's own programs; configure with -DTOVRIN_PORTABLE_DIR=build-portable" \
    "(after bash tools/build-portable.sh) for the package a user gets"
  findings=$((findings - 1))
  report=$(echo "$report" | tail -n 1)
fi
if [ "$windows" = yes ]; then
  [ "$status" -eq 0 ] && [ "$findings" -eq 0 ] && echo "$report" | grep -q '^0 errors, [01] warnings*: ' ||
    fail "the unpacked tovrin-check exited $status on the sample disc with both programs"
  echo "PASS: the sample disc with the package's two programs checks clean"
else
  echo "$report" | grep -q 'the disc has no program for Windows' ||
    fail "without tovrin.exe, the checker should say the disc has no program for Windows"
  echo "PASS (without mingw-w64): the sample disc with the Linux program checks clean but for tovrin.exe"
fi
