#!/bin/bash
# The main command: installs what is missing, builds the x86_64 Windows
# programs and opens the demo medium's installation menu under Wine.
#
#   tools/demo.sh [classic|xp]
#
# The medium has two installation menus: the classic one (the default) and
# the XP-style one, chosen by the argument or by PELMORA_DEMO_MENU.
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
cmake --build --preset win64 --target Pelmora QuellonInstaller QuellonDemoSetup demo_icons

medium=build/demo-medium
rm -rf "$medium"
mkdir -p "$medium/Setup" "$medium/icons"
cp demo/Pelmora.ini demo/Readme.txt "$medium/"
cp build/win64/demo/icons/*.ico "$medium/icons/"
if [ "$menu" = xp ]; then
  # Every way into the menu leads to the XP-style one instead.
  sed -i 's/^\(Action[A-Za-z]*\)=Menu\r$/\1=MenuXP\r/' "$medium/Pelmora.ini"
fi
cp build/win64/programs/Pelmora.exe "$medium/"
# The menu's installers: the setup launcher with the demo setup program in
# it, and the demo setup program alone.
for program in QuellonInstaller QuellonDemoSetup; do
  cp "$(find build/win64 -name "$program.exe" -print -quit)" "$medium/Setup/"
done
echo "demo medium: $medium ($menu menu)"

: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-demo-prefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  cd "$medium"
  wine Pelmora.exe
  echo "Pelmora ended with exit code $?"
  exit 0
fi

# No display: run headless and take a screenshot.
export PELMORA_DEMO_DIR="$PWD/$medium"
exec tools/wine/with-wine-display.sh bash -c '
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
  wait $app; echo "Pelmora ended with exit code $?"
'
