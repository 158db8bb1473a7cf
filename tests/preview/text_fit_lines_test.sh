#!/bin/bash
# tools/lib/text_fit.py, the report's findings from the measures, without
# Wine: which line and which name a text gets (a string of Strings_All
# before one of the language's section, as the program looks them up; a
# key's own text where no string holds it), that a text that fits gets no
# finding, that the same finding from two windows is given once, and the
# exit codes.
#
#   text_fit_lines_test.sh WORK_FOLDER
set -u
work=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work/m"
printf '%s\r\n' '[PelmoraAction_Ask]' 'Type=YesNoQuestion' 'Title=Literal title' 'Question=Ask' \
  '[Strings_All]' 'Shared=Partagé' '[Strings_French]' 'Ask=Voulez-vous ?' 'Shared=Partagé' 'Go=Installer' \
  '[Strings_German]' 'Go=Installieren' >"$work/Pelmora.ini"
tab=$'\t'
measure() { printf '%s\n' "$@" | sed "s/|/$tab/g" >"$work/m/$name"; }

# Each row: the file's name (ACTION.LANGUAGE.txt), its measures (KIND|
# CONTROL|GROUP|TEXT|NEEDED|AVAILABLE|FACE, separated by ;), the finding
# expected ("-" none).
while IFS=';' read -r name measures expected; do
  rm -f "$work/m"/*
  IFS=',' read -r -a rows <<<"$measures"
  measure "${rows[@]}"
  status=0
  got=$(python3 "$root/tools/lib/text_fit.py" "$work/Pelmora.ini" M/Pelmora.ini "$work/m/$name" 2>/dev/null) || status=$?
  if [ "$expected" = - ]; then
    { [ -z "$got" ] && [ "$status" = 0 ]; } || fail "$name $measures: expected no finding and 0, got $status: $got"
  else
    { [ "$got" = "$expected" ] && [ "$status" = 1 ]; } || fail "$name $measures: expected \"$expected\" and 1, got $status: \"$got\""
  fi
done <<'ROWS'
Menu.french.txt;button|Btn|Sync|Installer|60|50|Tahoma;M/Pelmora.ini:10: warning: [French] text "Go" is 10 px wider than the button of group "Sync" [text-cut-off]
Menu.german.txt;button|Btn|Sync|Installieren|60|50|Tahoma;M/Pelmora.ini:12: warning: [German] text "Go" is 10 px wider than the button of group "Sync" [text-cut-off]
Menu.french.txt;closed|Cbx|Sync|Partagé|80|70|Tahoma;M/Pelmora.ini:6: warning: [French] text "Shared" is 10 px wider than the closed list of group "Sync" [text-cut-off]
Ask.french.txt;message|||Voulez-vous ?|40|26|Tahoma;M/Pelmora.ini:8: warning: [French] text "Ask" is 14 px taller than the message box's text of action "Ask" [text-cut-off]
Ask.french.txt;title|||Literal title|200|150|Tahoma;M/Pelmora.ini:3: warning: [French] text "Literal title" is 50 px wider than the title bar of action "Ask" [text-cut-off]
Menu.french.txt;button|Btn|Sync|Installer|50|50|Tahoma;-
Menu.french.txt;wrapped|CaptionLbl||Installer|48|40|Arial,wrapped|CaptionLbl||Installer|48|40|Arial;M/Pelmora.ini:10: warning: [French] text "Go" is 8 px taller than the label of action "Menu" [text-cut-off]
ROWS

# A script it cannot read is an error of its own: 2.
status=0
python3 "$root/tools/lib/text_fit.py" "$work/missing.ini" M "$work/m/Menu.french.txt" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a missing script: exit code $status, expected 2"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
