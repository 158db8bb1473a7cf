#!/bin/bash
# Helper of tools/preview.sh and tools/preview-all.sh; runs inside
# tools/wine/with-wine-display.sh (a private Xvfb with the virtual desktop).
# Starts a menu program in the given Windows language, waits for its first
# window, saves it and ends the program without answering anything.
#
#   preview-shot.sh WORK_FOLDER PROGRAM.exe LC_ALL_VALUE OUT.png
#
# The screen shows only the plain desktop and our program, so trimming the
# desktop colour off a screenshot leaves the window with its frame. The
# shot is kept once the window is there and two shots half a second apart
# agree (it has painted). Exit codes: 0 saved, 1 no window (the program
# ended or showed nothing within PREVIEW_TIMEOUT seconds, default 30), 2 a
# program it needs is missing.
set -u
work=$1 program=$2 locale=$3 out=$4
limit=$((${PREVIEW_TIMEOUT:-30} * 2))

# The shots are taken and compared with ImageMagick; without it every shot
# would fail quietly and the wait end as if no window had come.
for tool in import convert md5sum; do
  command -v "$tool" >/dev/null 2>&1 && continue
  case $tool in
    md5sum) package=coreutils ;;
    *) package=imagemagick ;;
  esac
  echo "preview: $tool is missing, which takes and compares the screenshots (Debian: apt-get install $package)" >&2
  exit 2
done

screen=$(mktemp "${TMPDIR:-/tmp}/preview-screen.XXXXXX.png")
cd "$work" || exit 1
# Wine takes the user's language from LC_ALL (see docs/development.md).
LC_ALL=$locale wine "$program" >/dev/null 2>&1 &
app=$!

status=1
ended=false
previous=""
for _ in $(seq 1 "$limit"); do
  sleep 0.5
  import -window root "$screen" 2>/dev/null || continue
  box=$(convert "$screen" -format "%@" info: 2>/dev/null || true)
  sum=$(md5sum <"$screen")
  case "$box" in
    "" | 0x0* | 1024x768*)
      previous=""
      if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        echo "preview: $program ended (exit code $?) without showing a window" >&2
        ended=true
        break
      fi
      continue ;;
  esac
  if [ "$sum" = "$previous" ]; then
    convert "$screen" -trim +repage "$out" && status=0
    break
  fi
  previous=$sum
done
if [ "$status" != 0 ] && ! $ended; then
  echo "preview: no steady window of $program within ${PREVIEW_TIMEOUT:-30} s" >&2
fi
rm -f "$screen"
# End the program where it stands: answering its window could start
# programs of the medium. What it started ends with the wineserver.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
exit "$status"
