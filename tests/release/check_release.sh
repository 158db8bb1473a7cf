#!/bin/bash
# Checks a release archive: it lists the shipped programs, the demo medium,
# the reference and SHA256SUMS; unpacked, every checksum matches; and the
# list names every file of the archive, no more and no fewer.
#
#   check_release.sh ARCHIVE.zip [WORK_FOLDER]
set -u
archive=$1
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/release-check.XXXXXX")}
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

[ -s "$archive" ] || { echo "FAILED: no archive at $archive"; exit 1; }
top=$(basename "$archive" .zip)
listing=$(unzip -Z1 "$archive") || { echo "FAILED: unzip cannot read $archive"; exit 1; }

# What every release holds (PelmoraCheck.exe once that program is built).
expected="programs/Pelmora.exe programs/QuellonInstaller.exe programs/QuellonPack.exe
demo-medium/Pelmora.exe demo-medium/Pelmora.ini demo-medium/Readme.txt
demo-medium/icons/Products.ico demo-medium/icons/Products16.ico demo-medium/icons/Documents.ico
demo-medium/icons/Documents16.ico demo-medium/icons/Tools.ico demo-medium/icons/Tools16.ico
demo-medium/Setup/QuellonInstaller.exe demo-medium/Setup/QuellonDemoSetup.exe
docs/authoring.md docs/launcher.md docs/images/example-xp-menu.png docs/examples/xp-menu/Pelmora.ini
docs/examples/languages/Pelmora.ini README.md SHA256SUMS"
for file in $expected; do
  grep -qxF "$top/$file" <<<"$listing" || fail "$top/$file is not in the archive"
done

rm -rf "${work:?}/$top"
unzip -q "$archive" -d "$work" || fail "unzip could not unpack $archive"
(cd "$work/$top" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
listed=$(cut -c 67- "$work/$top/SHA256SUMS" | sort)
present=$(cd "$work/$top" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort)
if [ "$listed" != "$present" ]; then
  fail "SHA256SUMS and the archive's files differ:"
  diff <(echo "$listed") <(echo "$present") | sed 's/^/  /'
fi
echo "$archive: $(grep -c . <<<"$listing") entries, $(grep -c . <<<"$listed") files in SHA256SUMS"
[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
