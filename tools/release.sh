#!/bin/bash
# Builds the release archive: the shipped 32-bit programs (preset win32),
# the authoring reference, the demo medium and SHA256SUMS, as one ZIP made
# by CPack (cmake/Release.cmake), checks it, and prints its path and size.
#
#   tools/release.sh          -> build/release/Pelmora-<version>-win32.zip
set -eu
cd "$(dirname "$0")/.."
tools/bootstrap.sh >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32
out=$PWD/build/release
rm -rf "$out"
cpack --config build/win32/CPackConfig.cmake -B "$out" >/dev/null
archive=$(find "$out" -maxdepth 1 -name 'Pelmora-*-win32.zip' -print -quit)
[ -n "$archive" ] || { echo "release: CPack made no archive in $out" >&2; exit 1; }
: "${TMPDIR:=/tmp}"
check=$(mktemp -d "$TMPDIR/release-check.XXXXXX")
trap 'rm -rf "$check"' EXIT
tests/release/check_release.sh "$archive" "$check" >/dev/null ||
  { tests/release/check_release.sh "$archive" "$check"; exit 1; }
echo "release: $archive ($(stat -c %s "$archive") bytes, $(unzip -Z1 "$archive" | grep -vc '/$') files)"
