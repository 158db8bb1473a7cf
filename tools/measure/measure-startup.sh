#!/bin/bash
# Prints how long the menu program takes under Wine from its start until
# its installation menu is fully drawn on the screen (the timer,
# tests/programs/MeasureStartup.cpp, reads the screen until it shows the
# menu's final picture; the first window with the menu's title is the
# empty taskbar entry, shown before the menu is made), the classic one
# (Pelmora.exe) and the XP-style one (PelmoraXP.exe, the same program),
# each next to the floor: a minimal program of the same toolchain, with
# the same manifest and icon, that shows one dialog. The fair floors, plain
# Win32 programs that build the menus' own window trees, are
# ../shared/tools/startup/menu-ratio.sh's (docs/development.md). Medians of RUNS runs each (default 31), the menu
# and the floor taking turns, and their ratios; also the fastest runs,
# which a busy machine disturbs least. Each runs the demo medium's script
# (registry tests, then the menu) with the other menu taken out of its list
# of actions, so that each measures its own menu only (the demo medium
# loads, and so builds, both). The script's own registry switch chooses the
# menu (tools/lib/demo-menu.sh), so the classic menu is measured first, then
# the XP-style one; the prefix is left with the classic one.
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
sed '/^A[0-9]*=Menu\r$/d' demo/Pelmora.ini >"$work/menu-xp/PelmoraXP.ini"
x86_64-w64-mingw32-strip -o "$work/floor/testprog_minimal_dialog.exe" "$build/tests/programs/testprog_minimal_dialog.exe"
windows() { echo "Z:$(echo "$1" | tr / '\\')"; }

MEASURE_FLOOR=$(windows "$work/floor/testprog_minimal_dialog.exe")
MEASURE_CLASSIC=$(windows "$work/menu/Pelmora.exe")
MEASURE_XP=$(windows "$work/menu-xp/PelmoraXP.exe")
export MEASURE_FLOOR MEASURE_CLASSIC MEASURE_XP MEASURE_WORK="$work" MEASURE_RUNS="$runs" \
  MEASURE_TIMER="$build/tests/programs/testprog_measure_startup.exe" PELMORA_TOOLS="$PWD/tools"
# shellcheck disable=SC2016  # expanded by the inner shell
tools/wine/with-wine-display.sh bash -c '
  set -eu
  . "$PELMORA_TOOLS/lib/demo-menu.sh"
  trap "demo_choose_menu classic \"\$MEASURE_WORK\"" EXIT
  demo_choose_menu classic "$MEASURE_WORK/menu"
  echo "classic menu:"
  wine "$MEASURE_TIMER" "$MEASURE_RUNS" "Quellonsoft Demo Medium" "$MEASURE_CLASSIC" "$MEASURE_FLOOR"
  demo_choose_menu xp "$MEASURE_WORK/menu-xp"
  echo
  echo "XP-style menu:"
  wine "$MEASURE_TIMER" "$MEASURE_RUNS" "Quellonsoft Demo Medium" "$MEASURE_XP" "$MEASURE_FLOOR"
'
