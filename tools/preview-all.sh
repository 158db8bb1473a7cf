#!/bin/bash
# Saves a screenshot of a medium folder's menu program in every language of
# the string pool's table: OUT_DIR/english.png, french.png, german.png,
# spanish.png, italian.png and portuguese.png, each the program's first
# window under Wine with the user's language set accordingly. One virtual
# screen serves all six runs.
#
#   tools/preview-all.sh MEDIUM_FOLDER OUT_DIR [--depth 24|16|8]
#                        [--action NAME] [--exe PROGRAM.exe | --own-exe]
#
# The options are those of tools/preview.sh. Exit code 0 when all six
# screenshots were made, 1 when one or more were not, 2 on wrong arguments.
set -eu
tools=$(cd "$(dirname "$0")" && pwd)
. "$tools/lib/preview-lib.sh"

usage() {
  echo "usage: tools/preview-all.sh MEDIUM_FOLDER OUT_DIR [--depth 24|16|8] [--action NAME]" >&2
  echo "       [--exe PROGRAM.exe | --own-exe]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
medium=$1 out=$2
shift 2
depth=24 exe="" own=false action="" checker=""
while [ $# -gt 0 ]; do
  case $1 in
    --depth) [ $# -ge 2 ] || usage; depth=$2; shift 2 ;;
    --action) [ $# -ge 2 ] || usage; action=$2; shift 2 ;;
    --exe) [ $# -ge 2 ] || usage; exe=$2; shift 2 ;;
    --own-exe) own=true; shift ;;
    *) usage ;;
  esac
done
preview_check_options
mkdir -p "$out"
out=$(cd "$out" && pwd)

: "${TMPDIR:=/tmp}"
export TMPDIR
mkdir -p "$TMPDIR"
work=$(mktemp -d "$TMPDIR/preview-all.XXXXXX")
trap 'rm -rf "$work"' EXIT
program=$(preview_prepare "$medium" "$work/medium" "$exe" "$own" "$checker" "$action")

# Each language's locale, for the loop that runs inside the display.
pairs=""
for lang in $PREVIEW_LANGUAGES; do
  pairs="$pairs $lang=$(preview_locale "$lang")"
  rm -f "$out/$lang.png"
done

export WINEPREFIX="${PREVIEW_WINEPREFIX:-$TMPDIR/pelmora-preview-$depth}"
export XVFB_SCREEN="1024x768x$depth"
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
