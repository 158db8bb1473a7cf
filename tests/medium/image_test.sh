#!/bin/bash
# tools/make-medium.sh as an author uses it: the demo medium made into a
# folder, a ZIP archive and an ISO image, whose files are then read back
# with other tools than the ones that wrote them; and the cases where it
# must stop or keep the author's own files.
#
#   image_test.sh DEMO_MEDIUM PELMORA.EXE PELMORACHECK WORK_FOLDER
#
# DEMO_MEDIUM is the assembled demo medium of a Windows build, PELMORA.EXE
# the shipped 32-bit menu program, PELMORACHECK the native checker.
set -u
medium=$1 exe=$2 checker=$3 work=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
export PELMORA_EXE=$exe PELMORA_CHECK=$checker
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
make_medium() { "$root/tools/make-medium.sh" "$@"; }
rm -rf "$work"
mkdir -p "$work"

# --- The demo medium, made and read back.
out=$work/out
make_medium "$medium" "$out" --label DEMO_1 >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "make-medium.sh on the demo medium exited with $?"; }
iso=$out/DEMO_1.iso zip=$out/DEMO_1.zip
{ [ -s "$iso" ] && [ -s "$zip" ] && [ -d "$out/DEMO_1" ]; } || { echo "FAILED: no image, archive or folder in $out"; exit 1; }

# The files of the medium as Windows sees them on the disc (the Joliet
# names, read without Rock Ridge), in the archive and in the folder.
expected="Pelmora.exe
Pelmora.ini
Readme.txt
Setup/QuellonDemoSetup.exe
Setup/QuellonInstaller.exe
autorun.inf
icons/Documents.ico
icons/Documents16.ico
icons/Products.ico
icons/Products16.ico
icons/Tools.ico
icons/Tools16.ico"
joliet=$(xorriso -read_fs norock -indev "$iso" -find / -type f 2>/dev/null | sed "s/^'\///; s/'\$//" | sort)
archived=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
folder=$(cd "$out/DEMO_1" && find . -type f -printf '%P\n' | sort)
for pair in "image:$joliet" "archive:$archived" "folder:$folder"; do
  [ "${pair#*:}" = "$expected" ] ||
    fail "the ${pair%%:*}'s files, expected:"$'\n'"$expected"$'\n'"actual:"$'\n'"${pair#*:}"
done

volume=$(xorriso -indev "$iso" -pvd_info 2>/dev/null | sed -n "s/^Volume Id *: *//p")
[ "$volume" = DEMO_1 ] || fail "volume label: expected DEMO_1, actual '$volume'"

# Contents, read back: the image's menu program is the shipped 32-bit one,
# the script is the medium's, autorun.inf names the program and the label.
mkdir -p "$work/from-iso" "$work/from-zip"
xorriso -osirrox on -indev "$iso" -extract / "$work/from-iso" >/dev/null 2>&1 || fail "xorriso could not extract $iso"
unzip -q "$zip" -d "$work/from-zip" || fail "unzip could not unpack $zip"
for copy in from-iso from-zip; do
  cmp -s "$work/$copy/Pelmora.exe" "$exe" || fail "$copy: Pelmora.exe is not the shipped program $exe"
  cmp -s "$work/$copy/Pelmora.ini" "$medium/Pelmora.ini" || fail "$copy: Pelmora.ini differs from the medium's"
  cmp -s "$work/$copy/Setup/QuellonInstaller.exe" "$medium/Setup/QuellonInstaller.exe" ||
    fail "$copy: the launcher differs from the medium's"
done
kind=$(file -b "$work/from-iso/Pelmora.exe")
[[ $kind == "PE32 executable (GUI) Intel 80386"* ]] || fail "Pelmora.exe: expected a 32-bit GUI program, actual: $kind"
autorun=$(tr -d '\r' <"$work/from-iso/autorun.inf")
expected_autorun=$'[autorun]\nopen=Pelmora.exe\nicon=Pelmora.exe,0\nlabel=DEMO_1'
[ "$autorun" = "$expected_autorun" ] || fail "autorun.inf, expected:"$'\n'"$expected_autorun"$'\n'"actual:"$'\n'"$autorun"
grep -q $'\r$' "$work/from-iso/autorun.inf" || fail "autorun.inf has no CR LF line ends"
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed in $out"
{ grep -qF "  DEMO_1.iso" "$out/SHA256SUMS" && grep -qF "  DEMO_1/Pelmora.exe" "$out/SHA256SUMS"; } ||
  fail "SHA256SUMS lacks the image or the folder's files"
# One progress line per step, each with a size.
for step in "checked Pelmora.ini: clean" "DEMO_1.zip: [0-9.]* [kKMG]*B" "DEMO_1.iso: [0-9.]* [kKMG]*B" "12 files each"; do
  grep -q "$step" "$work/demo.log" || fail "no progress line matching '$step' in:"$'\n'"$(cat "$work/demo.log")"
done
# A second run replaces what the first one wrote; a medium of another label
# made into the same folder joins SHA256SUMS.
make_medium "$medium" "$out" --label DEMO_1 >"$work/again.log" 2>&1 || { cat "$work/again.log"; fail "a second run into $out exited with $?"; }
make_medium "$medium" "$out" --label DEMO_2 >"$work/second.log" 2>&1 || { cat "$work/second.log"; fail "a second label into $out exited with $?"; }
for file in DEMO_1.iso DEMO_1/Pelmora.exe DEMO_2.iso DEMO_2/Pelmora.exe; do
  grep -qF "  $file" "$out/SHA256SUMS" || fail "SHA256SUMS lacks $file after a second label"
done
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed after a second label"

# --- Media that show the rules. Each is the demo medium with one change.
variant() {
  local name=$1
  rm -rf "${work:?}/$name"
  cp -r "$medium" "$work/$name"
  echo "$work/$name"
}

# A script of another name gets the program under its name, and the
# folder's own autorun.inf stays.
m=$(variant start)
mv "$m/Pelmora.ini" "$m/Start.ini"
rm "$m/Pelmora.exe"
printf '[autorun]\r\nopen=Start.exe\r\nlabel=Own\r\n' >"$m/autorun.inf"
make_medium "$m" "$work/out-start" --label START >"$work/start.log" 2>&1 || { cat "$work/start.log"; fail "Start.ini: exited with $?"; }
cmp -s "$work/out-start/START/Start.exe" "$exe" || fail "Start.ini: Start.exe is not the shipped program"
[ ! -e "$work/out-start/START/Pelmora.exe" ] || fail "Start.ini: a Pelmora.exe was added beside Start.ini"
cmp -s "$work/out-start/START/autorun.inf" "$m/autorun.inf" || fail "Start.ini: the medium's own autorun.inf was replaced"
[ ! -e "$m/Start.exe" ] || fail "Start.ini: the medium folder itself was changed"

# Cases that must stop, with their exit code, and write no image:
#   an error in the script (FirstAction naming no action): 1
#   a name longer than Joliet's 103 characters, which Windows would see
#   cut short: 1 (the verification)
#   two names that differ only in letter case, one name for Windows: 1
#   a label longer than Windows shows: 2
#   OUT_DIR inside the medium (it would copy itself): 2
m=$(variant broken)
sed -i 's/^FirstAction=.*/FirstAction=NoSuchAction/' "$m/Pelmora.ini"
m=$(variant longname)
touch "$m/$(printf 'n%.0s' $(seq 1 110)).txt"
m=$(variant case)
cp "$m/Readme.txt" "$m/README.TXT"
while IFS='|' read -r name args code; do
  out_dir=$work/out-$name
  # shellcheck disable=SC2086  # the arguments of the row
  make_medium $args >"$work/$name.log" 2>&1
  status=$?
  [ "$status" = "$code" ] || fail "$name: exit code, expected $code, actual $status:"$'\n'"$(cat "$work/$name.log")"
  if [ -n "$(find "$out_dir" "$work/broken" -name '*.iso' 2>/dev/null)" ] && [ "$name" != longname ]; then
    fail "$name: an image was written"
  fi
done <<EOF
broken|$work/broken $work/out-broken --label B|1
longname|$work/longname $work/out-longname --label L|1
case|$work/case $work/out-case --label C|1
longlabel|$medium $work/out-longlabel --label SEVENTEEN_LETTERS|2
inside|$work/broken $work/broken/out --label I|2
EOF
grep -q "NoSuchAction" "$work/broken.log" || fail "broken: the checker's finding was not shown:"$'\n'"$(cat "$work/broken.log")"
[ ! -e "$work/out-broken/B" ] || fail "broken: the folder was written although the check failed"
grep -q "Readme.txt and README.TXT\|README.TXT and Readme.txt" "$work/case.log" ||
  fail "case: the two names were not named:"$'\n'"$(cat "$work/case.log")"
grep -q "Joliet" "$work/longname.log" || fail "longname: the verification did not name the cut name:"$'\n'"$(cat "$work/longname.log")"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
