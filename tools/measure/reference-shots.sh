#!/bin/bash
# Saves the screenshots of the authoring reference (docs/authoring.md) to
# docs/images/: the first window of each example medium of docs/examples/
# under Wine at 24 bits, made with tools/preview.sh, and the languages
# example in all six languages side by side (tools/preview-all.sh). Needs
# what tools/bootstrap.sh installs.
#
# Usage: tools/measure/reference-shots.sh [output-folder]   (default docs/images)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
: "${TMPDIR:=/tmp}"
export TMPDIR
cd "$root"
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Pelmora >/dev/null
exe=$root/build/win64/programs/Pelmora.exe

for example in question execute-program detect-program classic-menu xp-menu syntax; do
  tools/preview.sh "docs/examples/$example" --screenshot "$out/example-$example.png" --exe "$exe"
done

work=$(mktemp -d "$TMPDIR/reference-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
tools/preview-all.sh docs/examples/languages "$work" --exe "$exe"
montage "$work"/{english,french,german,spanish,italian,portuguese}.png -tile 2x3 -geometry +6+6 \
  -background white "$out/example-languages.png"
echo "languages: $out/example-languages.png"
