#!/bin/sh
# Runs one Windows program under wine64 in the test prefix. CTest uses it as
# the emulator of the win64 build; tools/with-wine-display.sh sets the
# prefix and display up first.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
exec wine "$@"
