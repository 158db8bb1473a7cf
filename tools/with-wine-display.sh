#!/bin/sh
# Runs a command with a private Xvfb display and a Wine prefix made ready for
# tests: a persistent wineserver, the virtual desktop (so window closes cost
# nothing and screen coordinates equal X coordinates), Wine's own fonts, and
# no crash dialog (a crash prints a backtrace and ends instead of waiting for
# a click forever). The prefix is made once and reused.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export LC_ALL="${LC_ALL:-en_US.UTF-8}"
fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$fifo" 2>/dev/null &
XVFB_PID=$!
read -r dnum < "$fifo"; rm -f "$fifo"; export DISPLAY=":$dnum"
cleanup() { wineserver -k 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
trap cleanup EXIT; trap 'exit 130' INT TERM
# A server left over from another display would tie the prefix to it.
wineserver -k 2>/dev/null
if [ ! -f "$WINEPREFIX/.pelmora-ready" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  for pair in "Arial:Liberation Sans" "Times New Roman:Liberation Serif" "Courier New:Liberation Mono" "MS Sans Serif:Tahoma"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%:*}" /d "${pair#*:}" /f >/dev/null 2>&1
  done
  timeout 30 wineserver -w || wineserver -k
  touch "$WINEPREFIX/.pelmora-ready"
fi
wineserver -p 2>/dev/null
wine cmd /c exit </dev/null >/dev/null 2>&1   # start services and the desktop away from any pipe
"$@"
