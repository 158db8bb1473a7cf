#!/bin/bash
# tools/preview-all.sh --report under Wine: a small medium whose French
# install button text, third caption line and exit link (a label aligned
# to its panel's right edge, cut off on the left) do not fit gets one
# finding for each, in the checker's form and at the line of the string
# that holds the text, and none for its English texts, which fit; every finding on the
# demo medium names the string on its line, in its language's section, and
# the French entry the XP-style menu's closed list cuts off is among them.
#
#   text_fit_test.sh DEMO_MEDIUM PelmoraTextFit.exe WORK_FOLDER
set -u
demo=$1 fit=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${TMPDIR:=/tmp}"
export TMPDIR PELMORA_TEXT_FIT_EXE=$fit
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work/medium/icons"
cp "$demo/icons/Products.ico" "$work/medium/icons/Sync.ico"
cp "$demo/icons/Products16.ico" "$work/medium/icons/Sync16.ico"
cp "$demo/Pelmora.exe" "$work/medium/Pelmora.exe"
printf '%s\r\n' \
  '[PelmoraMain]' 'FirstAction=MenuXP' '[PelmoraActionsList]' 'A1=MenuXP' \
  '[PelmoraAction_MenuXP]' 'Type=InstallDialogXP' 'Name=MenuXP' 'Title=Title' 'HeaderCaption=Header' \
  'Caption=XPCaption' 'InstallButtonCaption=XPInstallText' 'ExitButtonCaption=XPExitText' 'GroupCount=1' 'Group0=Sync' \
  '[InstallerGroupsList]' 'G1=Sync' \
  '[InstallerGroup_Sync]' 'Name=Sync' 'Title=SyncTitle' 'IconFilePath=icons\Sync.ico' 'Icon16FilePath=icons\Sync16.ico' \
  'Count=1' 'ActionAfter=Exit' 'Installer0_Caption=CapSync' 'Installer0_ExePath=PathSync' \
  '[Strings_All]' 'Title=Sync Medium' 'PathSync=C:\Windows\notepad.exe' \
  '[Strings_English]' 'Header=Sync' 'XPCaption=Pick the program and press its button:' 'XPInstallText=Install' \
  'XPExitText=Exit' 'SyncTitle=Sync' 'CapSync=Sync' \
  '[Strings_French]' 'Header=Sync' \
  'XPCaption=Choisissez le programme de synchronisation que vous voulez installer sur cet ordinateur, puis cliquez sur le bouton de son groupe pour commencer' \
  'XPInstallText=Installer maintenant le produit' 'XPExitText=Quitter le programme maintenant' 'SyncTitle=Sync' \
  'CapSync=Sync' \
  >"$work/medium/Pelmora.ini"
line_of() { grep -n "^$1=" "$work/medium/Pelmora.ini" | sed -n "${2}p" | cut -d: -f1; }
ini=$work/medium/Pelmora.ini

status=0
"$root/tools/preview-all.sh" "$work/medium" --report >"$work/report.txt" 2>"$work/report.err" || status=$?
cat "$work/report.txt" "$work/report.err"
[ "$status" = 1 ] || fail "the test medium: exit code $status, expected 1 (warnings)"
# Each row: the string, which of its definitions (1 English, 2 French), the
# rest of the finding after the pixels.
while read -r name which rest; do
  expected="$ini:$(line_of "$name" "$which"): warning: [French] text \"$name\" is [0-9]+ px $rest [text-cut-off]"
  grep -qE "^$(printf '%s' "$expected" | sed 's/[][\.]/\\&/g; s/\\\[0-9\\\]+/[0-9]+/')\$" "$work/report.txt" ||
    fail "no finding like: $expected"
done <<'ROWS'
XPInstallText 2 wider than the button of group "Sync"
XPCaption 2 taller than the label of action "MenuXP"
XPExitText 2 wider than the label of action "MenuXP"
ROWS
grep -q '\[English\]' "$work/report.txt" && fail "English texts reported, which fit: $(grep '\[English\]' "$work/report.txt")"
[ "$(wc -l <"$work/report.txt")" = 3 ] || fail "expected the three findings only"

# The demo medium: every finding's line defines the string it names, in the
# section of its language (or Strings_All).
status=0
"$root/tools/preview-all.sh" "$demo" --report >"$work/demo.txt" 2>"$work/demo.err" || status=$?
cat "$work/demo.txt" "$work/demo.err"
case $status in 0 | 1) ;; *) fail "the demo medium: exit code $status" ;; esac
while IFS= read -r finding; do
  line=$(printf '%s' "$finding" | sed -E 's/^[^:]*:([0-9]+): .*/\1/')
  lang=$(printf '%s' "$finding" | sed -E 's/.* \[([A-Za-z]+)\] text .*/\1/')
  name=$(printf '%s' "$finding" | sed -E 's/.* text "([^"]*)" is .*/\1/')
  section=$(awk -v n="$line" 'NR <= n && /^\[/ { s = $0 } NR == n { print s }' "$demo/Pelmora.ini" | tr -d '\r')
  defined=$(sed -n "${line}p" "$demo/Pelmora.ini" | tr -d '\r')
  [[ $defined == "$name="* ]] || fail "$finding: line $line is \"$defined\", not the string $name"
  [ "$section" = "[Strings_$lang]" ] || [ "$section" = "[Strings_All]" ] || fail "$finding: line $line is in $section"
done <"$work/demo.txt"
grep -qE '\[French\] text "CapLauncher" is [0-9]+ px wider than the closed list of group "Products"' "$work/demo.txt" ||
  fail "the demo: the French entry cut off in the closed list of Products is not reported"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
