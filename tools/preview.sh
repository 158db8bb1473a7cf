#!/bin/bash
# Opens a medium folder's menu program under Wine in a chosen language and
# display depth, so an author sees what users of that language see.
#
#   tools/preview.sh MEDIUM_FOLDER [--lang LANGUAGE] [--depth 24|16|8]
#                    [--action NAME] [--screenshot OUT.png]
#                    [--exe PROGRAM.exe | --own-exe]
#
#   --lang        a language of the string pool's table by its section's
#                 suffix, in any letter case: english (default), french,
#                 german, ..., polish, russian, japanese, chinesesimplified
#                 (tools/lib/preview-lib.sh lists them)
#   --depth       bits per pixel of the screen, 24 (default), 16 or 8
#   --action      start the script at this action (exact letter case) in
#                 place of its FirstAction, to see a menu behind a question;
#                 a name the program loads no action by is refused, with the
#                 nearest one
#   --screenshot  run headless and save the program's first window here
#   --exe         the menu program to use; default: the x86_64 Pelmora.exe
#                 of the win64 build (built first), or the kit's
#   --own-exe     use the medium's own menu program (a shipped 32-bit one
#                 needs a Wine that runs 32-bit programs, which Debian's
#                 wine64 alone does not)
#
# The medium folder is copied to a work folder first; the medium itself is
# never changed (--action changes the copy's script only). The menu program
# takes the name of the script it reads there, which the native checker
# tells (PelmoraCheck --print script: Pelmora.ini, else the one .ini beside
# a program of its name, else the only one); the checker also writes the
# copy for --action. Both programs come from the build trees (built first)
# or, in the Linux authoring kit, from the kit; PELMORA_CHECK names another
# checker. What takes long the first time (building a program, making a
# Wine prefix) is announced before it starts.
#
# With a usable X display (DISPLAY set), no --screenshot and depth 24, the
# program opens there and you can click through it. Otherwise it runs on a
# private virtual screen of the chosen depth: its first window is saved
# (default build/preview/<medium>-<language>-<depth>.png, from the kit
# preview/<medium>-<language>-<depth>.png) and the program is
# ended without answering anything. Exit codes: 0 done, 1 no window
# appeared, 2 wrong arguments or set-up failure.
set -eu
tools=$(cd "$(dirname "$0")" && pwd)
. "$tools/lib/preview-lib.sh"

usage() {
  echo "usage: tools/preview.sh MEDIUM_FOLDER [--lang english|french|german|...|japanese|chinesesimplified]" >&2
  echo "       [--depth 24|16|8] [--action NAME] [--screenshot OUT.png] [--exe PROGRAM.exe | --own-exe]" >&2
  exit 2
}

medium="" lang=english depth=24 shot="" exe="" own=false action="" checker=""
while [ $# -gt 0 ]; do
  case $1 in
    --lang) [ $# -ge 2 ] || usage; lang=$2; shift 2 ;;
    --depth) [ $# -ge 2 ] || usage; depth=$2; shift 2 ;;
    --action) [ $# -ge 2 ] || usage; action=$2; shift 2 ;;
    --screenshot) [ $# -ge 2 ] || usage; shot=$2; shift 2 ;;
    --exe) [ $# -ge 2 ] || usage; exe=$2; shift 2 ;;
    --own-exe) own=true; shift ;;
    -h | --help) usage ;;
    -*) echo "preview: unknown option $1" >&2; usage ;;
    *) [ -z "$medium" ] || usage; medium=$1; shift ;;
  esac
done
[ -n "$medium" ] || usage
locale=$(preview_locale "$lang") || preview_fail "unknown language $lang (one of: $PREVIEW_TABLE_LANGUAGES)"
preview_check_options

: "${TMPDIR:=/tmp}"
export TMPDIR
mkdir -p "$TMPDIR"
work=$(mktemp -d "$TMPDIR/preview.XXXXXX")
trap 'rm -rf "$work"' EXIT
program=$(preview_prepare "$medium" "$work/medium" "$exe" "$own" "$checker" "$action")

on_display=false
if [ -z "$shot" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  if [ "$depth" = 24 ]; then
    on_display=true
  else
    echo "preview: your display keeps its own depth; running headless at $depth bits instead" >&2
  fi
fi

if $on_display; then
  # A prefix of its own, with the fonts of the headless preview; one given
  # in WINEPREFIX is used as it is.
  if [ -n "${WINEPREFIX:-}" ]; then
    export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  else
    export WINEPREFIX="$TMPDIR/pelmora-preview-screen" WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
    preview_announce_prefix "$WINEPREFIX" .pelmora-screen-ready
    preview_screen_prefix
  fi
  echo "preview: $medium in $lang ($locale)"
  status=0
  (cd "$work/medium" && LC_ALL=$locale wine "$program") || status=$?
  echo "$program ended with exit code $status"
  exit 0
fi

if [ -z "$shot" ]; then
  # build/preview of the repository; from the kit, preview/ where it runs.
  shots=$PWD/preview
  [ -f "$tools/../CMakeLists.txt" ] && shots=$(cd "$tools/.." && pwd)/build/preview
  mkdir -p "$shots"
  shot="$shots/$(basename "$medium")-$lang-$depth.png"
fi
mkdir -p "$(dirname "$shot")"
shot=$(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")
rm -f "$shot"

# A prefix of the preview's own per depth (the wineserver of a prefix stays
# tied to its display's depth), apart from the tests' prefix, so a preview
# can run while the tests hold theirs. Made on first use.
export WINEPREFIX="${PREVIEW_WINEPREFIX:-$TMPDIR/pelmora-preview-$depth}"
export XVFB_SCREEN="1024x768x$depth"
preview_announce_prefix "$WINEPREFIX" .pelmora-ready
status=0
"$tools/wine/with-wine-display.sh" "$tools/lib/preview-shot.sh" "$work/medium" "$program" "$locale" "$shot" ||
  status=$?
if [ "$status" = 0 ] && [ -s "$shot" ]; then
  echo "preview: $lang, $depth bits: $shot ($(identify -format '%wx%h' "$shot"))"
  exit 0
fi
echo "preview: no screenshot made" >&2
exit 1
