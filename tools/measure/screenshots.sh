#!/bin/bash
# Saves screenshots of the demo medium's two installation menus for the
# docs: docs/images/classic-menu.png and docs/images/xp-menu.png, each the
# menu's window with its frame, on a 24-bit screen under Wine (the x86_64
# build; the menus look the same in the shipped 32-bit one). The menu is
# chosen by the medium's own registry switch (tools/lib/demo-menu.sh), the
# window taken by the preview's capture (tools/lib/preview-shot.sh). Needs
# what tools/bootstrap.sh installs (Wine, Xvfb, ImageMagick, xdotool).
#
# Usage: tools/measure/screenshots.sh [output-folder]   (default docs/images)
set -eu
cd "$(dirname "$0")/../.."
out=${1:-docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target demo_medium >/dev/null

: "${TMPDIR:=/tmp}"
work=$(mktemp -d "$TMPDIR/screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -a build/win64/demo-medium/. "$work/"

export SHOTS_WORK="$work" SHOTS_OUT="$out" PELMORA_TOOLS="$PWD/tools"
# shellcheck disable=SC2016  # expanded by the inner shell
XVFB_SCREEN=1024x768x24 tools/wine/with-wine-display.sh bash -c '
  set -eu
  . "$PELMORA_TOOLS/lib/demo-menu.sh"
  # The prefix is left with the classic menu, as a fresh one has it.
  trap "demo_choose_menu classic \"\$SHOTS_WORK\"" EXIT
  for menu in classic xp; do
    demo_choose_menu "$menu" "$SHOTS_WORK"
    "$PELMORA_TOOLS/lib/preview-shot.sh" "$SHOTS_WORK" Pelmora.exe en_US.UTF-8 "$SHOTS_OUT/$menu-menu.png"
    echo "$menu menu: $SHOTS_OUT/$menu-menu.png"
  done
'
