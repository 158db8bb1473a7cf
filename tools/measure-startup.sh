#!/bin/bash
# Prints how long the menu program takes under Wine from its start until
# its classic installation menu is visible, next to the floor: a minimal
# program of the same toolchain, with the same manifest and icon, that
# shows one dialog. Medians of RUNS runs each (default 31), taking turns,
# and their ratio; also the fastest runs, which a busy machine disturbs
# least. The menu runs the demo medium's script (a registry test, then the
# menu).
#
# The shipped program is 32-bit and Wine here runs only 64-bit programs, so
# both are the x86_64 builds (build/win64 unless given), stripped of their
# debug information as the shipped program is.
# Usage: tools/measure-startup.sh [runs] [build-dir]
set -eu
cd "$(dirname "$0")/.."
runs=${1:-31}
build=${2:-build/win64}
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset win64 -B "$build" >/dev/null
fi
cmake --build "$build" --target Pelmora testprog_minimal_dialog testprog_measure_startup >/dev/null

: "${TMPDIR:=/tmp}"
work=$(mktemp -d "$TMPDIR/measure-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/menu" "$work/floor"
cp demo/Pelmora.ini demo/Readme.txt "$work/menu/"
x86_64-w64-mingw32-strip -o "$work/menu/Pelmora.exe" "$build/programs/Pelmora.exe"
x86_64-w64-mingw32-strip -o "$work/floor/testprog_minimal_dialog.exe" "$build/tests/programs/testprog_minimal_dialog.exe"
windows() { echo "Z:$(echo "$1" | tr / '\\')"; }

tools/with-wine-display.sh wine "$build/tests/programs/testprog_measure_startup.exe" "$runs" \
  "Quellonsoft Demo Medium" "$(windows "$work/menu/Pelmora.exe")" \
  "$(windows "$work/floor/testprog_minimal_dialog.exe")"
