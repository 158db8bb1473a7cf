#!/bin/bash
# The checker, make-medium and the preview must agree on which file is a
# medium's script: the one the menu program reads. The checker's choice
# (PelmoraCheck --print script) is the rule; make-medium shows its choice
# by the name it gives the menu program in the folder it writes, the
# preview by its choice function (tools/lib/preview-lib.sh).
#
#   one_script_test.sh PELMORACHECK WORK_FOLDER
set -u
checker=$1 work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work"

# make-medium asks the checker (PelmoraCheck --print script), so it agrees
# on every row. Were one of them ever to decide again by itself, a row it
# is known to differ on is marked here: the test then fails when it
# agrees while still marked, so the mark cannot stay behind.
make_medium_expected_to_differ=false

# A script that checks clean enough for make-medium (warnings do not stop it).
script() {
  printf '[PelmoraMain]\r\nFirstAction=Ask\r\n[PelmoraActionsList]\r\nA1=Ask\r\n'
  printf '[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nTitle=T\r\nQuestion=Q\r\n'
  printf 'ActionIfYes=Exit\r\nActionIfNo=Exit\r\n[Strings_All]\r\nT=%s\r\nQ=Go on?\r\n' "$1"
}
# The menu program as make-medium puts it into the folder it writes.
printf 'MZ the menu program' >"$work/Pelmora.exe"

# The file make-medium gave the menu program's name to, as NAME.ini; or
# "refused" when it made nothing.
make_medium_choice() {
  local medium=$1 out=$work/out-$2 exe
  PELMORA_EXE=$work/Pelmora.exe PELMORA_CHECK=$checker "$root/tools/make-medium.sh" "$medium" "$out" --label ONE \
    >"$work/$2.make-medium.log" 2>&1 || { echo refused; return; }
  for exe in "$out/ONE"/*.exe; do
    if cmp -s "$exe" "$work/Pelmora.exe"; then
      basename "${exe%.*}.ini"
      return
    fi
  done
  echo "none"
}

# Each row: a name, then the medium's files (an .exe is a stand-in program).
# Where the checker finds no one script, the other two must refuse too.
while read -r name files; do
  folder=$work/$name
  mkdir -p "$folder"
  for file in $files; do
    case $file in
      *.exe) printf 'MZ %s' "$file" >"$folder/$file" ;;
      *) script "$file" >"$folder/$file" ;;
    esac
  done
  checker_choice=$("$checker" --print script "$folder" 2>"$work/$name.checker.log") || checker_choice=refused
  [ "$checker_choice" = refused ] || checker_choice=$(basename "$checker_choice")
  # In a subshell: the library's functions end the shell when they refuse.
  preview_choice=$(
    # shellcheck source=tools/lib/preview-lib.sh
    . "$root/tools/lib/preview-lib.sh"
    preview_script_name "$folder" "$checker" 2>"$work/$name.preview.log"
  ) || preview_choice=refused
  medium_choice=$(make_medium_choice "$folder" "$name")
  echo "$name: checker $checker_choice, preview $preview_choice, make-medium $medium_choice"
  [ "$preview_choice" = "$checker_choice" ] ||
    fail "$name: the preview chooses $preview_choice, the checker $checker_choice"
  if [ "$name" = setup-beside-program ] && $make_medium_expected_to_differ; then
    if [ "$medium_choice" = "$checker_choice" ]; then
      fail "$name: make-medium now agrees with the checker: set make_medium_expected_to_differ=false"
    else
      echo "$name: expected to differ until make-medium asks the checker: make-medium $medium_choice"
    fi
  elif [ "$medium_choice" != "$checker_choice" ]; then
    fail "$name: make-medium chooses $medium_choice, the checker $checker_choice (log: $work/$name.make-medium.log)"
  fi
done <<'ROWS'
setup-beside-program Setup.ini Setup.exe Other.ini
pelmora-in-any-case PELMORA.ini Setup.ini Setup.exe
only-one Menu.ini Readme.txt
two-beside-programs A.ini A.exe B.ini B.exe
no-script Readme.txt Setup.exe
ROWS

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
