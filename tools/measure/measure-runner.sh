#!/bin/bash
# Prints the process runner's figures, measured under Wine inside a real
# process with the Win32 platform layer:
#   - latency from a started program's exit to the return of
#     ExecuteAndWait, median and maximum over 50 runs (bounded by the 55 ms
#     polling slice plus scheduling noise);
#   - CPU time the menu program spends while it waits 10 s for a program;
#   - handle count and memory over 1,000 programs started one after another.
# Usage: tools/measure/measure-runner.sh [build-dir]   (default build/win64)
# Scratch files go below TMPDIR (default /tmp), and Wine runs in that
# TMPDIR's prefix (tools/wine/with-wine-display.sh).
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/win64}
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset win64 -B "$build" >/dev/null
fi
cmake --build "$build" --target testprog_all >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/measure-runner.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$build/tests/programs/testprog_record.exe" "$work/child.exe"
measure="$build/tests/programs/testprog_measure_runner.exe"
child="Z:$(echo "$work" | tr / '\\')\\child.exe"

tools/wine/with-wine-display.sh bash -c '
  set -e
  wine "$0" latency "$1" 50
  wine "$0" cpu "$1" 10
  wine "$0" handles "$1" 1000
' "$measure" "$child"
