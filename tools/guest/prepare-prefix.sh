#!/bin/sh
# Run inside the guest (by tools/test-shipped.sh, once per image): makes the
# 32-bit Wine prefix the tests use and keeps it in the image, so that a run
# need not wait for Wine's first start under software emulation.
#   prepare-prefix.sh REPOSITORY
# The prefix is made without a display first: with Xvfb, the first
# wineboot under emulation ran past Wine's five-minute wait for the boot
# and failed (exit code 53); without one it succeeds in about five
# minutes. with-wine-display.sh then completes the set-up as on the host.
set -eu
cd "$1"
. tools/guest/guest-env.sh
prefix=$TMPDIR/pelmora-wineprefix
start=$(date +%s)
if [ ! -f "$prefix/.pelmora-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  touch "$prefix/.pelmora-made"
  WINEPREFIX=$prefix WINEDEBUG=-all wineboot -i
  WINEPREFIX=$prefix wineserver -w
  echo "prepare-prefix.sh: wineboot done after $(($(date +%s) - start)) s"
fi
tools/wine/with-wine-display.sh wine cmd /c ver
echo "prepare-prefix.sh: prefix ready in $(($(date +%s) - start)) s"
