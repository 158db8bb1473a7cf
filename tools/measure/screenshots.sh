#!/bin/bash
# Saves screenshots of the demo medium's two installation menus for the
# docs: docs/images/classic-menu.png and docs/images/xp-menu.png, each the
# menu's window with its frame, on a 24-bit screen under Wine (the x86_64
# build; the menus look the same in the shipped 32-bit one). Needs what
# tools/bootstrap.sh installs (Wine, Xvfb, ImageMagick, xdotool).
#
# Usage: tools/measure/screenshots.sh [output-folder]   (default docs/images)
set -eu
cd "$(dirname "$0")/../.."
out=${1:-docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Pelmora QuellonInstaller QuellonDemoSetup demo_icons >/dev/null

: "${TMPDIR:=/tmp}"
work=$(mktemp -d "$TMPDIR/screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
for menu in classic xp; do
  mkdir -p "$work/$menu/Setup" "$work/$menu/icons"
  cp demo/Pelmora.ini demo/Readme.txt build/win64/programs/Pelmora.exe "$work/$menu/"
  cp build/win64/demo/icons/*.ico "$work/$menu/icons/"
  for program in QuellonInstaller QuellonDemoSetup; do
    cp "$(find build/win64 -name "$program.exe" -print -quit)" "$work/$menu/Setup/"
  done
done
# The XP-style menu: every way into the menu leads to it instead.
sed -i 's/^\(Action[A-Za-z]*\)=Menu\r$/\1=MenuXP\r/' "$work/xp/Pelmora.ini"

export SHOTS_WORK="$work" SHOTS_OUT="$out"
XVFB_SCREEN=1024x768x24 tools/wine/with-wine-display.sh bash -c '
  set -eu
  for menu in classic xp; do
    cd "$SHOTS_WORK/$menu"
    wine Pelmora.exe & app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Quellonsoft Demo Medium$" | head -n 1)
    # The menu is the only window on the plain desktop: trimming the
    # desktop colour leaves the window with its frame. Taken once the
    # window shows and two shots half a second apart agree (it has
    # painted).
    previous=""
    for _ in $(seq 1 40); do
      sleep 0.5
      import -window root "$SHOTS_WORK/screen.png"
      box=$(convert "$SHOTS_WORK/screen.png" -format "%@" info: 2>/dev/null || true)
      sum=$(md5sum <"$SHOTS_WORK/screen.png")
      case "$box" in 0x0* | 1024x768*) previous=""; continue ;; esac
      [ "$sum" = "$previous" ] && break
      previous=$sum
    done
    convert "$SHOTS_WORK/screen.png" -trim +repage "$SHOTS_OUT/$menu-menu.png"
    echo "$menu menu: $SHOTS_OUT/$menu-menu.png"
    xdotool key --window "$window" Escape 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 $app 2>/dev/null || break; xdotool key Escape 2>/dev/null || true; sleep 0.5; done
    wait $app || true
  done
'
