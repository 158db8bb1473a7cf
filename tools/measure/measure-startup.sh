#!/bin/bash
# Prints how long the menu program takes under Wine from its start until
# its installation menu is visible, the classic one (Pelmora.exe) and the
# XP-style one (PelmoraXP.exe, the same program), next to the floor: a
# minimal program of the same toolchain, with the same manifest and icon,
# that shows one dialog. Medians of RUNS runs each (default 31), taking
# turns, and their ratios; also the fastest runs, which a busy machine
# disturbs least. Each runs the demo medium's script (a registry test, then
# the menu) with the other menu taken out of its list of actions, so that
# each measures its own menu only (the demo medium loads, and so builds,
# both).
#
# The shipped program is 32-bit and Wine here runs only 64-bit programs, so
# both are the x86_64 builds (build/win64 unless given), stripped of their
# debug information as the shipped program is.
# Usage: tools/measure/measure-startup.sh [runs] [build-dir]
set -eu
cd "$(dirname "$0")/../.."
runs=${1:-31}
build=${2:-build/win64}
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset win64 -B "$build" >/dev/null
fi
cmake --build "$build" --target Pelmora demo_icons testprog_minimal_dialog testprog_measure_startup >/dev/null

: "${TMPDIR:=/tmp}"
work=$(mktemp -d "$TMPDIR/measure-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/menu/icons" "$work/menu-xp" "$work/floor"
cp demo/Pelmora.ini demo/Readme.txt "$work/menu/"
cp "$build"/demo/icons/*.ico "$work/menu/icons/"
x86_64-w64-mingw32-strip -o "$work/menu/Pelmora.exe" "$build/programs/Pelmora.exe"
cp -r "$work/menu/." "$work/menu-xp/"
mv "$work/menu-xp/Pelmora.exe" "$work/menu-xp/PelmoraXP.exe"
rm "$work/menu-xp/Pelmora.ini"
sed '/^A[0-9]*=MenuXP\r$/d' demo/Pelmora.ini >"$work/menu/Pelmora.ini"
sed -e '/^A[0-9]*=Menu\r$/d' -e 's/^\(Action[A-Za-z]*\)=Menu\r$/\1=MenuXP\r/' demo/Pelmora.ini >"$work/menu-xp/PelmoraXP.ini"
x86_64-w64-mingw32-strip -o "$work/floor/testprog_minimal_dialog.exe" "$build/tests/programs/testprog_minimal_dialog.exe"
windows() { echo "Z:$(echo "$1" | tr / '\\')"; }

tools/wine/with-wine-display.sh wine "$build/tests/programs/testprog_measure_startup.exe" "$runs" \
  "Quellonsoft Demo Medium" "$(windows "$work/menu/Pelmora.exe")" "$(windows "$work/menu-xp/PelmoraXP.exe")" \
  "$(windows "$work/floor/testprog_minimal_dialog.exe")"
