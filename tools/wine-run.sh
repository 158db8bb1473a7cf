#!/bin/sh
# Runs one Windows program under wine64 in the test prefix. CTest uses it as
# the emulator of the win64 build; tools/with-wine-display.sh sets the
# prefix and display up first. A prefix this script has to create is bare
# (no virtual desktop, fonts or crash settings); it marks it as made by our
# scripts, so that with-wine-display.sh completes the set-up later.
set -eu
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if [ ! -e "$WINEPREFIX" ]; then
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/.pelmora-made"
  fi
  wineboot -i >/dev/null 2>&1
fi
exec wine "$@"
