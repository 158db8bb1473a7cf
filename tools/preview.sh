#!/bin/bash
# Opens a medium folder's menu program under Wine in a chosen language and
# display depth, so an author sees what users of that language see.
#
#   tools/preview.sh MEDIUM_FOLDER [--lang LANGUAGE] [--depth 24|16|8]
#                    [--action NAME] [--screenshot OUT.png]
#                    [--exe PROGRAM.exe | --own-exe | --shipped]
#                    [--clean-prefix]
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
#   --exe         the menu program to use; default: the shipped 32-bit
#                 Pelmora.exe (the win32 build's, built first, or the kit's)
#                 where this Wine runs 32-bit programs, else the x86_64
#                 stand-in (the win64 build's, or the kit's), said in one
#                 line, with each 32-bit program of the medium that this
#                 Wine cannot start named before the menu shows
#   --own-exe     use the medium's own menu program
#   --shipped     run the shipped 32-bit Pelmora.exe in the qemu guest of
#                 tools/test-shipped.sh (32-bit Wine; its disk built once,
#                 in PELMORA_GUEST_DIR), headless: for the screenshots of a
#                 machine whose Wine runs no 32-bit programs. A boot takes
#                 minutes (software emulation); in the repository only
#   --clean-prefix  start from a new Wine prefix: programs a medium
#                 installed and registry values it wrote stay in the
#                 prefix from one run to the next otherwise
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
# ended without answering anything. The first line names the prefix's
# state: "prefix: fresh", or "prefix: reused since DATE, N programs
# installed". Exit codes: 0 done, 1 no window appeared, 2 wrong arguments
# or set-up failure.
set -eu
tools=$(cd "$(dirname "$0")" && pwd)
. "$tools/lib/preview-lib.sh"

usage() {
  echo "usage: tools/preview.sh MEDIUM_FOLDER [--lang english|french|german|...|japanese|chinesesimplified]" >&2
  echo "       [--depth 24|16|8] [--action NAME] [--screenshot OUT.png]" >&2
  echo "       [--exe PROGRAM.exe | --own-exe | --shipped] [--clean-prefix]" >&2
  exit 2
}

medium="" lang=english depth=24 shot="" exe="" own=false action="" checker="" clean=false shipped=false
while [ $# -gt 0 ]; do
  case $1 in
    --lang) [ $# -ge 2 ] || usage; lang=$2; shift 2 ;;
    --depth) [ $# -ge 2 ] || usage; depth=$2; shift 2 ;;
    --action) [ $# -ge 2 ] || usage; action=$2; shift 2 ;;
    --screenshot) [ $# -ge 2 ] || usage; shot=$2; shift 2 ;;
    --exe) [ $# -ge 2 ] || usage; exe=$2; shift 2 ;;
    --own-exe) own=true; shift ;;
    --shipped) shipped=true; shift ;;
    --clean-prefix) clean=true; shift ;;
    -h | --help) usage ;;
    -*) echo "preview: unknown option $1" >&2; usage ;;
    *) [ -z "$medium" ] || usage; medium=$1; shift ;;
  esac
done
[ -n "$medium" ] || usage
locale=$(preview_locale "$lang") || preview_fail "unknown language $lang (one of: $PREVIEW_TABLE_LANGUAGES)"
if $shipped; then
  preview_need_repository --shipped
  { [ -z "$exe" ] && ! $own; } || preview_fail "--shipped runs the shipped program: no --exe or --own-exe with it"
  exe=$(preview_shipped_exe)
fi
preview_check_options

: "${TMPDIR:=/tmp}"
export TMPDIR
mkdir -p "$TMPDIR"
work=$(mktemp -d "$TMPDIR/preview.XXXXXX")
trap 'rm -rf "$work"' EXIT

if $shipped; then
  # In the guest's prefix, which every run finds as its disk was made.
  echo "preview: prefix: fresh (the guest's, as its disk was made)"
  [ -n "$shot" ] || shot=$(preview_default_shot "$tools" "$medium" "$lang" "$depth")
  program=$(preview_prepare "$medium" "$work/medium" "$exe" false "$checker" "$action")
  status=0
  "$tools/lib/preview-guest.sh" shot "$work/medium" "$program" "$depth" "$shot" "$lang=$locale" || status=$?
  exit "$status"
fi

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
  export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  if [ -n "${WINEPREFIX:-}" ]; then
    export WINEPREFIX
    $clean && preview_fail "--clean-prefix: remove the prefix you named in WINEPREFIX yourself"
    echo "preview: $(preview_prefix_state "$WINEPREFIX" system.reg)"
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  else
    export WINEPREFIX="$TMPDIR/pelmora-preview-screen"
    $clean && preview_clean_prefix "$WINEPREFIX"
    echo "preview: $(preview_prefix_state "$WINEPREFIX" .pelmora-screen-ready)"
    preview_announce_prefix "$WINEPREFIX" .pelmora-screen-ready
    preview_screen_prefix
  fi
  preview_choose_exe "$WINEPREFIX" true
  program=$(preview_prepare "$medium" "$work/medium" "$exe" "$own" "$checker" "$action")
  preview_name_unstartable "$medium" "$checker" "$WINEPREFIX" "$program"
  echo "preview: $medium in $lang ($locale)"
  status=0
  (cd "$work/medium" && LC_ALL=$locale wine "$program") || status=$?
  echo "$program ended with exit code $status"
  exit 0
fi

[ -n "$shot" ] || shot=$(preview_default_shot "$tools" "$medium" "$lang" "$depth")
mkdir -p "$(dirname "$shot")"
shot=$(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")
rm -f "$shot"

# A prefix of the preview's own per depth (the wineserver of a prefix stays
# tied to its display's depth), apart from the tests' prefix, so a preview
# can run while the tests hold theirs. Made on first use.
export WINEPREFIX="${PREVIEW_WINEPREFIX:-$TMPDIR/pelmora-preview-$depth}"
export XVFB_SCREEN="1024x768x$depth"
$clean && preview_clean_prefix "$WINEPREFIX"
echo "preview: $(preview_prefix_state "$WINEPREFIX")"
preview_choose_exe "$WINEPREFIX"
program=$(preview_prepare "$medium" "$work/medium" "$exe" "$own" "$checker" "$action")
preview_name_unstartable "$medium" "$checker" "$WINEPREFIX" "$program"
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
