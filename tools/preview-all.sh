#!/bin/bash
# Saves a screenshot of a medium folder's menu program in every language of
# the string pool's table: OUT_DIR/english.png, french.png, german.png,
# spanish.png, italian.png and portuguese.png, each the program's first
# window under Wine with the user's language set accordingly. One virtual
# screen serves all six runs.
#
#   tools/preview-all.sh MEDIUM_FOLDER OUT_DIR [--depth 24|16|8]
#                        [--action NAME] [--exe PROGRAM.exe | --own-exe]
#                        [--shipped] [--clean-prefix]
#   tools/preview-all.sh MEDIUM_FOLDER --report [--depth 24|16|8] [--shipped]
#
# The options are those of tools/preview.sh; --shipped takes all six in
# one boot of the guest. Exit code 0 when all six
# screenshots were made, 1 when one or more were not, 2 on wrong arguments.
#
# --report measures instead of taking pictures: every action that shows a
# window (each question, both menus) is opened in every language the
# script has texts for, and each text on it (captions, labels, buttons,
# list entries as the closed and the open list show them, the title) is
# measured with the font and the rectangle it is drawn in, by the menu
# program's test build with a measuring hook (tests/preview/TextFit.cpp,
# target PelmoraTextFit of the win64 build; PELMORA_TEXT_FIT_EXE names
# another). One line per text that does not fit, in the checker's form:
#   DIR/Pelmora.ini:LINE: warning: [French] text "CapSync" is 23 px wider
#   than the button of group "Sync" [text-cut-off]
# LINE is the line of the string that holds the text in the language's
# section (or Strings_All). Exit codes as the checker's: 0 every text
# fits, 1 warnings, 2 it could not measure. No depth moves a text (the
# depth changes pictures and colours only), so one depth is measured. With
# --shipped the 32-bit measuring build runs in the guest (the win32 build's).
set -eu
tools=$(cd "$(dirname "$0")" && pwd)
. "$tools/lib/preview-lib.sh"

usage() {
  echo "usage: tools/preview-all.sh MEDIUM_FOLDER OUT_DIR [--depth 24|16|8] [--action NAME]" >&2
  echo "       [--exe PROGRAM.exe | --own-exe | --shipped] [--clean-prefix]" >&2
  echo "       tools/preview-all.sh MEDIUM_FOLDER --report [--depth 24|16|8] [--shipped]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
medium=$1 out=$2
shift 2
depth=24 exe="" own=false action="" checker="" clean=false report=false shipped=false
if [ "$out" = --report ]; then
  report=true
  out=""
fi
while [ $# -gt 0 ]; do
  case $1 in
    --depth) [ $# -ge 2 ] || usage; depth=$2; shift 2 ;;
    --action) [ $# -ge 2 ] || usage; action=$2; shift 2 ;;
    --exe) [ $# -ge 2 ] || usage; exe=$2; shift 2 ;;
    --own-exe) own=true; shift ;;
    --clean-prefix) clean=true; shift ;;
    --shipped) shipped=true; shift ;;
    *) usage ;;
  esac
done
$report && preview_need_repository --report
$shipped && preview_need_repository --shipped
if $report; then
  { [ -z "$exe" ] && ! $own && [ -z "$action" ]; } || preview_fail "--report measures every action with its own program"
  if $shipped; then exe=$(preview_text_fit_exe win32-e2e); else exe=$(preview_text_fit_exe); fi
elif $shipped; then
  { [ -z "$exe" ] && ! $own; } || preview_fail "--shipped runs the shipped program: no --exe or --own-exe with it"
  exe=$(preview_shipped_exe)
fi
shown=$medium
preview_check_options
: "${TMPDIR:=/tmp}"
export TMPDIR
mkdir -p "$TMPDIR"
export WINEPREFIX="${PREVIEW_WINEPREFIX:-$TMPDIR/pelmora-preview-$depth}"
export XVFB_SCREEN="1024x768x$depth"
if $shipped; then
  echo "preview-all: prefix: fresh (the guest's, as its disk was made)" >&2
else
  $clean && preview_clean_prefix "$WINEPREFIX"
  echo "preview-all: $(preview_prefix_state "$WINEPREFIX")" >&2
fi
if $report; then
  where=here
  $shipped && where=guest
  exec "$tools/lib/preview-report.sh" "$medium" "$shown" "$exe" "$checker" "$depth" "$where"
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
$shipped || preview_choose_exe "$WINEPREFIX"
work=$(mktemp -d "$TMPDIR/preview-all.XXXXXX")
trap 'rm -rf "$work"' EXIT
program=$(preview_prepare "$medium" "$work/medium" "$exe" "$own" "$checker" "$action")
$shipped || preview_name_unstartable "$medium" "$checker" "$WINEPREFIX" "$program"

if $shipped; then
  guest_pairs=()
  for lang in $PREVIEW_LANGUAGES; do
    guest_pairs+=("$lang=$(preview_locale "$lang")")
    rm -f "$out/$lang.png"
  done
  "$tools/lib/preview-guest.sh" shot "$work/medium" "$program" "$depth" "$out" "${guest_pairs[@]}"
  exit
fi

# Each language's locale, for the loop that runs inside the display.
pairs=""
for lang in $PREVIEW_LANGUAGES; do
  pairs="$pairs $lang=$(preview_locale "$lang")"
  rm -f "$out/$lang.png"
done

preview_announce_prefix "$WINEPREFIX" .pelmora-ready
echo "preview-all: six languages at $depth bits, one after the other" >&2
export PREVIEW_PAIRS="$pairs" PREVIEW_WORK="$work/medium" PREVIEW_PROGRAM="$program" PREVIEW_OUT="$out"
export PREVIEW_SHOT="$tools/lib/preview-shot.sh"
# shellcheck disable=SC2016  # expanded by the inner shell
"$tools/wine/with-wine-display.sh" bash -c '
  for pair in $PREVIEW_PAIRS; do
    "$PREVIEW_SHOT" "$PREVIEW_WORK" "$PREVIEW_PROGRAM" "${pair#*=}" "$PREVIEW_OUT/${pair%%=*}.png" || true
  done
' || true

missing=""
for lang in $PREVIEW_LANGUAGES; do
  if [ -s "$out/$lang.png" ]; then
    echo "$lang: $out/$lang.png ($(identify -format '%wx%h' "$out/$lang.png"))"
  else
    missing="$missing $lang"
  fi
done
if [ -n "$missing" ]; then
  echo "preview-all: no screenshot for$missing" >&2
  exit 1
fi
