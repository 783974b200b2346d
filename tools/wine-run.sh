#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and quiet, in a private Wine prefix
# (TOVRIN_WINEPREFIX, by default beside the Windows build). Wine's own HTML and .NET
# engines are switched off, so it never offers to download them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${TOVRIN_WINEPREFIX:-$here/build-windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
fi
exec wine "$@"
