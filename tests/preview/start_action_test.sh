#!/bin/bash
# The preview's start at a chosen action (tools/lib/start_action.py), seen
# through the checker, which reads a script with the menu program's own
# reader: after the change, its graph's FirstAction edge must lead to the
# chosen action, whatever the script's encoding and ending.
#
#   start_action_test.sh PELMORACHECK WORK_FOLDER
set -u
checker=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$root/tools/lib/start_action.py
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work"

# A script of two actions, starting at the first; the second one's name
# has a letter beyond ASCII, so every encoding must carry it. Lines end
# with CR LF.
script() {
  printf '[PelmoraMain]\r\nFirstAction=Ask\r\n\r\n[PelmoraActionsList]\r\nA1=Ask\r\nA2=Menü\r\n\r\n'
  printf '[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nActionIfYes=Menü\r\nActionIfNo=Exit\r\n\r\n'
  printf '[PelmoraAction_Menü]\r\nType=YesNoQuestion\r\nName=Menü\r\nActionIfYes=Exit\r\nActionIfNo=Exit'
}

# The action the FirstAction edge of the checker's graph leads to.
first_action() {
  local graph node
  graph=$("$checker" --graph dot "$1" 2>/dev/null)
  node=$(sed -n 's/^ *start -> \([a-z0-9]*\) \[label="FirstAction"\];$/\1/p' <<<"$graph")
  [ -n "$node" ] || return 0
  local label
  label=$(sed -n "s/^ *$node \\[label=\"//p" <<<"$graph")
  # The label is "name\ntype"; the name is in the code page the program uses.
  iconv -f CP1252 -t UTF-8 <<<"${label%%\\n*}"
}

# Each row: a file name, then how its bytes are made from the UTF-8 script.
while IFS='|' read -r name make; do
  file=$work/$name/Pelmora.ini
  mkdir -p "$work/$name"
  script | eval "$make" >"$file"
  before=$(first_action "$file")
  [ "$before" = Ask ] || fail "$name: before the change the script starts at '$before', expected Ask"
  python3 "$tool" "$file" "Menü" || fail "$name: start_action.py exited with $?"
  after=$(first_action "$file")
  [ "$after" = "Menü" ] || fail "$name: the program's reader starts at '$after', expected Menü"
done <<'EOF'
cp1252|iconv -f UTF-8 -t CP1252
utf8-with-mark|{ printf '\357\273\277'; cat; }
utf8-without-mark|cat
utf16-with-mark|{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE; }
ends-with-a-line-break|{ cat; printf '\r\n'; }
nul-inside|{ cat; printf '\r\n\000[Ignored]\r\nKey=after the NUL'; }
EOF

# An action of no such name (the letter case differs) is refused, and the
# script is left as it was.
file=$work/refused/Pelmora.ini
mkdir -p "$work/refused"
script >"$file"
cp "$file" "$work/refused/original.ini"
status=0
python3 "$tool" "$file" "menü" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "an unknown action name: exit code $status, expected 1"
cmp -s "$file" "$work/refused/original.ini" || fail "an unknown action name changed the script"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
