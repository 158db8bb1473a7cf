#!/bin/bash
# The report of tools/preview-all.sh --report: every text of every window
# the medium's script shows, in every language it has texts for, measured
# under Wine by the measuring build of the menu program, and one finding
# in the checker's form per text that does not fit (tools/lib/text_fit.py).
#
#   preview-report.sh MEDIUM SHOWN_MEDIUM MEASURING_PROGRAM.exe CHECKER DEPTH [guest]
#
# MEDIUM is the folder's full path, SHOWN_MEDIUM the path the author gave,
# which the findings name. With "guest" the windows are measured in the
# guest of tools/test-shipped.sh (tools/lib/preview-guest.sh). Exit codes
# as the checker's: 0 every text fits, 1 warnings, 2 it could not measure.
set -euo pipefail
medium=$1 shown=${2%/} program_exe=$3 checker=$4 depth=$5 where=${6:-here}
lib=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/lib/preview-lib.sh
. "$lib/preview-lib.sh"
start=$(date +%s)

script=$("$checker" --print script "$medium") || preview_fail "which script the menu program reads in $medium is not clear (see above)"
ini=$(basename "$script")
program=${ini%.*}.exe

# The languages the script has texts for; a script with Strings_All only
# is shown in English.
languages=""
for lang in $PREVIEW_TABLE_LANGUAGES; do
  grep -qi "^[[:space:]]*\[Strings_$lang\]" "$script" && languages="$languages $lang"
done
[ -n "$languages" ] || languages=english

# The actions that show a window: the questions and both menus.
actions=$("$checker" --print actions "$medium" | awk -F'\t' '$2 == "YesNoQuestion" || $2 == "InstallDialog" || $2 == "InstallDialogXP" { print $1 }') ||
  preview_fail "the menu program does not load $script (PelmoraCheck $medium tells why)"
[ -n "$actions" ] || { echo "preview-all: no action of $script shows a window" >&2; exit 0; }

: "${TMPDIR:=/tmp}"
work=$(mktemp -d "$TMPDIR/preview-report.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"
# One copy of the medium per action, started there; linked where the file
# system allows it (a medium may hold gigabytes). The copy's script and
# program are files of their own, never links to the medium's.
jobs=()
index=0
while IFS= read -r action; do
  index=$((index + 1))
  folder=$work/action$index
  cp -al "$medium/." "$folder/" 2>/dev/null || { rm -rf "$folder"; cp -a "$medium/." "$folder/"; }
  rm -f "$folder/$ini" "$folder/$program"
  cp "$program_exe" "$folder/$program"
  "$checker" --first-action "$action" --write "$folder/$ini" "$script" >/dev/null ||
    preview_fail "cannot start at the action $action"
  for lang in $languages; do
    jobs+=("$folder|$program|$lang=$(preview_locale "$lang")|$action")
  done
done <<<"$actions"

windows=${#jobs[@]}
echo "preview-all: measuring $windows windows ($(echo "$actions" | wc -l) actions in$languages) at $depth bits" >&2
if [ "$where" = guest ]; then
  "$lib/preview-guest.sh" measure "$work" "$depth" "${jobs[@]}" || true
else
  "$PREVIEW_TOOLS/wine/with-wine-display.sh" "$lib/preview-measure.sh" "$work/out" "${jobs[@]}" || true
fi

files=("$work"/out/*.txt)
[ -e "${files[0]}" ] || preview_fail "no window was measured (the measuring program did not run)"
for file in "${files[@]}"; do
  [ -s "$file" ] || echo "preview-all: $(basename "$file" .txt): no window was measured" >&2
done
status=0
python3 "$lib/text_fit.py" "$script" "$shown/$ini" "${files[@]}" || status=$?
echo "preview-all: report done in $(($(date +%s) - start)) s" >&2
exit "$status"
