#!/bin/bash
# Makes the headless screenshot of a medium's first window in French with
# tools/preview.sh and checks that it is a plausible picture of one window:
# a PNG smaller than the screen (the desktop was trimmed off), larger than a
# few controls, with more than a handful of colours. A second screenshot in
# English must differ from it: the language reached the program.
# Started with --action MenuXP it shows the XP-style menu instead; a
# misspelt action is refused with the name meant.
#
#   preview_test.sh MEDIUM_FOLDER PROGRAM.exe OUT.png
set -u
medium=$1 exe=$2 out=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${TMPDIR:=/tmp}"
export TMPDIR
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

english=${out%.png}-english.png
rm -f "$out" "$english"
"$root/tools/preview.sh" "$medium" --lang french --screenshot "$out" --exe "$exe" || fail "preview.sh --lang french exited with $?"
[ -s "$out" ] || { echo "FAILED: no screenshot at $out"; exit 1; }

read -r kind width height colours <<<"$(identify -format '%m %w %h %k\n' "$out" | head -n 1)"
spread=$(convert "$out" -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "screenshot: $out: $kind ${width}x${height}, $colours colours, gray spread $spread"
[ "$kind" = PNG ] || fail "expected a PNG, got $kind"
{ [ "$width" -ge 200 ] && [ "$width" -lt 1024 ]; } || fail "width $width, expected 200 to 1023 (one window)"
{ [ "$height" -ge 80 ] && [ "$height" -lt 768 ]; } || fail "height $height, expected 80 to 767 (one window)"
[ "$colours" -ge 16 ] || fail "$colours colours, expected at least 16 (a blank picture has one)"
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "gray spread $spread, expected above 0.05 (a blank picture has 0)"

"$root/tools/preview.sh" "$medium" --lang english --screenshot "$english" --exe "$exe" ||
  fail "preview.sh --lang english exited with $?"
# Compared by the pixels' signature: the files differ anyway (time stamps).
if [ -s "$english" ] && [ "$(identify -format '%#' "$out")" = "$(identify -format '%#' "$english")" ]; then
  fail "the French and the English screenshots are the same picture: the language did not reach the program"
fi
# --action: the demo medium starts with its classic menu; started at MenuXP
# it shows the XP-style menu, 571 pixels wide inside its frame, and the
# medium is not changed.
xp=${out%.png}-action-menuxp.png
rm -f "$xp"
cp "$medium/Pelmora.ini" "${out%.png}-ini-before"
"$root/tools/preview.sh" "$medium" --action MenuXP --screenshot "$xp" --exe "$exe" || fail "preview.sh --action MenuXP exited with $?"
if [ -s "$xp" ]; then
  xp_width=$(identify -format '%w' "$xp")
  # The classic menu is narrower; the XP-style one's frame adds a few pixels.
  { [ "$xp_width" -ge 571 ] && [ "$xp_width" -lt 600 ]; } ||
    fail "--action MenuXP: width $xp_width, expected 571 to 599 (the XP-style menu and its frame)"
  [ "$width" -lt 571 ] || fail "the classic menu is $width wide, so the width tells nothing about --action"
else
  fail "--action MenuXP: no screenshot at $xp"
fi
cmp -s "$medium/Pelmora.ini" "${out%.png}-ini-before" || fail "--action changed the medium's own script"
# A name the program loads no action by (the letter case differs) is
# refused before Wine starts, naming the medium's script and the action
# meant.
status=0
message=$("$root/tools/preview.sh" "$medium" --action menuxp --screenshot "$xp" --exe "$exe" 2>&1) || status=$?
[ "$status" = 2 ] || fail "--action menuxp: exit code $status, expected 2"
expected="no action named \"menuxp\" in $(cd "$medium" && pwd)/Pelmora.ini; did you mean \"MenuXP\"?"
[[ $message == *"$expected"* ]] || fail "--action menuxp: expected \"$expected\" in: $message"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
