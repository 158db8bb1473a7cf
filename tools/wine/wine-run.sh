#!/bin/sh
# Runs one Windows program under wine64 in the test prefix. CTest uses it as
# the emulator of the win64 build; tools/wine/with-wine-display.sh sets the
# prefix and display up first. A prefix this script has to create is bare
# (no virtual desktop, fonts or crash settings); it marks it as made by our
# scripts, so that with-wine-display.sh completes the set-up later.
#
# Without address-space randomization, for this program and every program
# it starts: Debian's wine64 loader sits at 0x7d000000 and its heap follows
# at a random distance, which Linux 6.9 and later draw from 1 GB instead of
# 32 MB. About one start in three thousand then puts that heap on
# 0x7ffe0000, where Wine must map the system's shared data page; the new
# process dies before its first instruction ("failed to map the shared user
# data: c0000018" with WINEDEBUG=err+all) and CreateProcess fails with
# ERROR_INTERNAL_ERROR (1359).
set -eu
norandom=""
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom="setarch $(uname -m) -R"; fi
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if [ ! -e "$WINEPREFIX" ]; then
    mkdir -p "$WINEPREFIX"
    touch "$WINEPREFIX/.pelmora-made"
  fi
  $norandom wineboot -i >/dev/null 2>&1
fi
exec $norandom wine "$@"
