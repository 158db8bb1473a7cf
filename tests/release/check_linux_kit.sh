#!/bin/bash
# Checks the Linux authoring kit as an author on Linux meets it: the archive
# holds the kit's files, SHA256SUMS names exactly them and matches, the
# programs are of the kind that runs where the README says, and the kit's
# own make-medium.sh, with nothing but the kit beside it, makes a medium's
# image and runs its checker, its packer packs under Wine, and its preview
# takes a screenshot with the kit's own programs.
#
#   check_linux_kit.sh KIT.tar.gz WORK_FOLDER MEDIUM_FOLDER
set -u
archive=$1 work=$2 medium=$(cd "$3" && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

[ -s "$archive" ] || { echo "FAILED: no archive at $archive"; exit 1; }
top=$(basename "$archive" .tar.gz)
rm -rf "${work:?}/$top" "$work/kit-out"
mkdir -p "$work"
tar -C "$work" -xzf "$archive" || { echo "FAILED: tar cannot unpack $archive"; exit 1; }
kit=$work/$top

# Each file of the kit and the kind `file` must see: what runs on Linux is
# an x86_64 Linux program or a script, the packer an x86_64 Windows program
# (for wine64), the programs for the medium 32-bit Windows ones.
while read -r name kind; do
  [ -f "$kit/$name" ] || { fail "$name is not in the kit"; continue; }
  actual=$(file -b "$kit/$name")
  [[ $actual == $kind* ]] || fail "$name: expected $kind, actual: $actual"
done <<'EOF'
PelmoraCheck ELF 64-bit LSB
QuellonPack.exe PE32+ executable (console) x86-64
Pelmora.exe PE32 executable (GUI) Intel 80386
QuellonInstaller.exe PE32 executable (GUI) Intel 80386
make-medium.sh Bourne-Again shell script
quellonpack POSIX shell script
lib/make_medium.py Python script
lib/medium_output.py Python script
lib/medium_sign.py Python script
lib/medium_tree.py Python script
preview.sh Bourne-Again shell script
preview-all.sh Bourne-Again shell script
lib/preview-lib.sh ASCII text
lib/preview-shot.sh Bourne-Again shell script
lib/wine-fonts.sh ASCII text
wine/with-wine-display.sh POSIX shell script
x86_64/Pelmora.exe PE32+ executable (GUI) x86-64
README.txt ASCII text
SHA256SUMS ASCII text
docs/authoring.md Unicode text, UTF-8 text
docs/launcher.md ASCII text
EOF
# The reference's pictures and example media, each one it links to.
grep -o '](\(images\|examples\)/[^)#]*' "$kit/docs/authoring.md" 2>/dev/null | cut -c3- | sort -u >"$work/links"
[ "$(grep -c '^images/' "$work/links")" -gt 0 ] && [ "$(grep -c '^examples/' "$work/links")" -gt 0 ] ||
  fail "docs/authoring.md in the kit links to no pictures or no examples"
while read -r link; do
  [ -e "$kit/docs/$link" ] || fail "docs/authoring.md links to $link, which is not in the kit"
done <"$work/links"
for name in PelmoraCheck make-medium.sh quellonpack lib/make_medium.py preview.sh preview-all.sh lib/preview-shot.sh \
  wine/with-wine-display.sh; do
  [ -x "$kit/$name" ] || fail "$name is not executable"
done
(cd "$kit" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
listed=$(cut -c 67- "$kit/SHA256SUMS" | sort)
present=$(cd "$kit" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort)
[ "$listed" = "$present" ] || fail "SHA256SUMS and the kit's files differ:"$'\n'"$(diff <(echo "$listed") <(echo "$present"))"

# The kit at work: no build tree, no repository.
status=0
(cd "$work" && env -u PELMORA_EXE -u PELMORA_CHECK "$kit/make-medium.sh" "$medium" "$work/kit-out" --label KIT) \
  >"$work/kit.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the kit's make-medium.sh exited with $status:"$'\n'"$(cat "$work/kit.log")"
grep -q "checked Pelmora.ini: clean" "$work/kit.log" || fail "the kit's checker did not check the medium"
cmp -s "$work/kit-out/KIT/Pelmora.exe" "$kit/Pelmora.exe" || fail "the image's Pelmora.exe is not the kit's"
grep -q building "$work/kit.log" && fail "the kit's make-medium.sh tried to build:"$'\n'"$(cat "$work/kit.log")"

# The kit's packer under Wine (wine64: no 32-bit part needed), with Linux
# paths as an author gives them, packing the kit's 32-bit launcher, twice,
# as on an author's machine: no WINEPREFIX, a cache folder of its own. The
# first run makes the packer's prefix and says so in one line; Wine's own
# noise must not reach the author, on neither run.
mkdir -p "${TMPDIR:-/tmp}" "$work/kit-out"
rm -rf "$work/kit-cache"
announce="^quellonpack: making a Wine prefix for the packer in $work/kit-cache/pelmora-kit/wineprefix \\(once, about [0-9]+ s\\)\$"
for run in first second; do
  status=0
  env -u WINEPREFIX -u WINEDEBUG -u WINEDLLOVERRIDES XDG_CACHE_HOME="$work/kit-cache" "$kit/quellonpack" \
    "$kit/QuellonInstaller.exe" "$kit/Pelmora.exe" "$work/kit-out/Packed.exe" --edition-id Kit_Check \
    >"$work/pack.log" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "the kit's quellonpack exited with $status ($run run):"$'\n'"$(cat "$work/pack.log")"
  expected='^QuellonPack: packed '
  announced=0
  [ $run = first ] && expected="$expected|$announce" && announced=1
  grep -Evq "$expected" "$work/pack.log" &&
    fail "the kit's quellonpack said more than expected ($run run):"$'\n'"$(cat "$work/pack.log")"
  [ "$(grep -Ec "$announce" "$work/pack.log")" = "$announced" ] ||
    fail "the kit's quellonpack did not announce its prefix $announced time(s) ($run run):"$'\n'"$(cat "$work/pack.log")"
  kind=$("$kit/PelmoraCheck" --print programs "$work/kit-out/Packed.exe" | cut -f 1)
  [ "$kind" = launcher ] ||
    fail "the kit's quellonpack wrote no launcher at $work/kit-out/Packed.exe ($run run; the checker: $kind)"
done
[ -f "$work/kit-cache/pelmora-kit/wineprefix/system.reg" ] || fail "the kit's packer made no prefix in its cache folder"
rm -rf "$work/kit-cache"

# The kit's preview, headless, with the kit's checker and x86_64 menu
# program: nothing built, the medium's first window saved. Its prefix is
# made on the first run (about half a minute).
rm -f "$work/kit-preview.png"
status=0
(cd "$work" && env -u PELMORA_CHECK "$kit/preview.sh" "$medium" --lang french --screenshot "$work/kit-preview.png") \
  >"$work/preview.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the kit's preview.sh exited with $status:"$'\n'"$(cat "$work/preview.log")"
[ -s "$work/kit-preview.png" ] || fail "the kit's preview.sh saved no screenshot"
grep -q building "$work/preview.log" && fail "the kit's preview.sh tried to build:"$'\n'"$(cat "$work/preview.log")"

echo "$archive: $(tar -tzf "$archive" | grep -vc '/$') files"
[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
