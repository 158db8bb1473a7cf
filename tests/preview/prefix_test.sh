#!/bin/bash
# The preview's Wine prefix, run after run: the first line names its state
# (fresh; reused, with the programs installed since it was made), and
# --clean-prefix starts a new one, but never removes a folder the preview
# did not make. Where this Wine runs no 32-bit programs, each 32-bit
# program of the medium is named before the menu shows, and a 64-bit one
# is not.
#
#   prefix_test.sh MEDIUM_FOLDER PROGRAM.exe WORK_FOLDER
set -u
source_medium=$1 exe=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${TMPDIR:=/tmp}"
export TMPDIR PREVIEW_WINEPREFIX=$work/prefix
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work"
cp -a "$source_medium" "$work/medium"
# A 32-bit program of the medium: a small one of our own where an i686
# compiler is at hand; in the guest the menu program under test is one.
mkdir -p "$work/medium/Backup/x86"
if command -v i686-w64-mingw32-gcc >/dev/null; then
  echo 'int main(void) { return 0; }' >"$work/tiny.c"
  i686-w64-mingw32-gcc -o "$work/medium/Backup/x86/setup.exe" "$work/tiny.c"
else
  cp "$exe" "$work/medium/Backup/x86/setup.exe"
fi
# A 64-bit one, which this Wine starts: the x86_64 build's menu program.
case $(objdump -f "$exe" 2>/dev/null) in
  *pei-x86-64*) cp "$exe" "$work/medium/Backup/x64.exe" ;;
esac

run() {
  "$root/tools/preview.sh" "$work/medium" --screenshot "$work/shot.png" --exe "$exe" "$@" >"$work/out.txt" 2>&1
}

# Each row: what is done before the run (none, install: a program's folder
# in Program Files), the run's options, the first line expected (a
# pattern).
while read -r before options first; do
  [ "$before" = install ] && mkdir -p "$PREVIEW_WINEPREFIX/drive_c/Program Files/Demo Product"
  status=0
  # shellcheck disable=SC2086  # the options are words
  [ "$options" = - ] && options=""
  run $options || status=$?
  [ "$status" = 0 ] || fail "$before $options: exit code $status: $(cat "$work/out.txt")"
  line=$(grep -m1 '^preview: prefix: ' "$work/out.txt")
  [[ $line =~ $first ]] || fail "$before $options: first line \"$line\", expected /$first/"
  [ "$(grep -v '^preview: preparing\|^with-wine-display' "$work/out.txt" | head -n 1)" = "$line" ] ||
    fail "$before $options: the prefix's state is not the first line: $(head -n 3 "$work/out.txt")"
done <<'ROWS'
none --clean-prefix ^preview:\ prefix:\ fresh
none - ^preview:\ prefix:\ reused\ since\ [0-9-]+\ [0-9:]+\ UTC,\ 0\ programs\ installed
install - ^preview:\ prefix:\ reused\ since\ .*,\ 1\ program\ installed
none --clean-prefix ^preview:\ prefix:\ fresh
ROWS
[ -e "$PREVIEW_WINEPREFIX/drive_c/Program Files/Demo Product" ] && fail "--clean-prefix left the installed program"

# The 32-bit programs, by what this prefix's Wine runs.
run
named=$(grep 'is a 32-bit program' "$work/out.txt")
if [ "$(cat "$PREVIEW_WINEPREFIX/.pelmora-runs-32bit")" = no ]; then
  [ "$named" = 'preview: Backup\x86\setup.exe is a 32-bit program: this Wine cannot start it; on Windows it starts' ] ||
    fail "expected Backup\\x86\\setup.exe named (and no other program), got: $named"
else
  [ -z "$named" ] || fail "this Wine runs 32-bit programs, yet: $named"
fi

# A folder the preview did not make is never removed.
mkdir -p "$work/other"
touch "$work/other/keep"
status=0
PREVIEW_WINEPREFIX=$work/other run --clean-prefix || status=$?
[ "$status" = 2 ] || fail "--clean-prefix on a folder of someone else's: exit code $status, expected 2"
[ -f "$work/other/keep" ] || fail "--clean-prefix removed a folder the preview did not make"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
