#!/bin/bash
# The main command: installs what is missing, builds the x86_64 Windows
# programs and opens the demo medium's installation menu under Wine.
#
#   tools/demo.sh [classic|xp]
#
# The medium has two installation menus: the classic one (the default) and
# the XP-style one, chosen by the argument or by PELMORA_DEMO_MENU. The
# choice is the medium's own registry switch (tools/lib/demo-menu.sh), set
# in the demo's Wine prefix before the program starts.
#
# With a usable X display (DISPLAY set) the menu appears there and you can
# click through it. Without one it runs on a private virtual display,
# saves a screenshot of the menu to build/demo-medium/screenshot.png, then
# presses Escape until the program has ended.
set -eu
cd "$(dirname "$0")/.."
menu=${1:-${PELMORA_DEMO_MENU:-classic}}
case "$menu" in
  classic | xp) ;;
  *) echo "usage: tools/demo.sh [classic|xp]" >&2; exit 2 ;;
esac
tools/bootstrap.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target demo_medium

# A copy of the medium the build assembled, so that the screenshot does not
# land on the one the tests and the release take.
medium=build/demo-medium
rm -rf "$medium"
mkdir -p "$medium"
cp -a build/win64/demo-medium/. "$medium/"
echo "demo medium: $medium ($menu menu)"

: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-demo-prefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  . tools/lib/demo-menu.sh
  demo_choose_menu "$menu" "$medium"
  cd "$medium"
  status=0
  wine Pelmora.exe || status=$?
  echo "Pelmora ended with exit code $status"
  exit 0
fi

# No display: run headless and take a screenshot.
export PELMORA_DEMO_DIR="$PWD/$medium" PELMORA_DEMO_MENU="$menu" PELMORA_TOOLS="$PWD/tools"
# shellcheck disable=SC2016  # expanded by the inner shell
exec tools/wine/with-wine-display.sh bash -c '
  set -eu
  . "$PELMORA_TOOLS/lib/demo-menu.sh"
  demo_choose_menu "$PELMORA_DEMO_MENU" "$PELMORA_DEMO_DIR"
  cd "$PELMORA_DEMO_DIR"
  wine Pelmora.exe & app=$!
  if timeout 30 xdotool search --sync --onlyvisible --name "Quellonsoft Demo Medium" >/dev/null; then
    sleep 1
    import -window root screenshot.png && echo "screenshot: $PELMORA_DEMO_DIR/screenshot.png"
  else
    echo "no window appeared within 30 s"
  fi
  for _ in $(seq 1 20); do
    kill -0 $app 2>/dev/null || break
    xdotool key Escape 2>/dev/null || true
    sleep 0.5
  done
  status=0
  wait $app || status=$?
  echo "Pelmora ended with exit code $status"
'
