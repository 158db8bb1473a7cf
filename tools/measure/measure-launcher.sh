#!/bin/bash
# shellcheck disable=SC2154  # the launcher's figures, set by eval in run_launcher
# Extraction figures of the setup launcher, under Wine. Packs a large setup
# program (the test recorder with random bytes appended, which Windows
# ignores when it runs it) into the test build's QuellonInstallerMeasured,
# runs it a few times, and prints for each run:
#   - the extraction time (create, read from the launcher's own image in
#     slices and write, close),
#     next to a plain CopyFile of the same bytes into the same temporary
#     folder, and their ratio;
#   - the launcher's peak working set and peak private memory, next to the
#     same launcher carrying only the small recorder.
#   tools/measure/measure-launcher.sh [win64 build folder] [payload MiB]   (defaults: build/win64, 256)
set -u
cd "$(dirname "$0")/../.." || exit 1
build=${1:-build/win64}
mib=${2:-256}
runs=${RUNS:-5}
programs="$build/tests/programs"
launcher="$programs/QuellonInstallerMeasured.exe"
recorder="$programs/LauncherRecorder.exe"
timer="$programs/LauncherCopyTimer.exe"
packer="$build/launcher/QuellonPack.exe"
for file in "$launcher" "$recorder" "$timer" "$packer"; do
  [ -f "$file" ] || { echo "missing: $file (build the win64 preset with tests first)"; exit 1; }
done
wine_run="$PWD/tools/wine/wine-run.sh"
win() { echo "Z:$(realpath "$1" | tr / '\\')"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quellon-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
big="$work/BigSetup.exe"
cp "$recorder" "$big"
head -c "$((mib * 1048576))" /dev/urandom >>"$big"
payload_bytes=$(stat -c %s "$big")

"$wine_run" "$(win "$packer")" "$(win "$launcher")" "$(win "$big")" "$(win "$work")\\BigLauncher.exe" >/dev/null || exit 1
"$wine_run" "$(win "$packer")" "$(win "$launcher")" "$(win "$recorder")" "$(win "$work")\\SmallLauncher.exe" >/dev/null || exit 1
temp=$("$wine_run" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
figures="$(win "$work")\\figures.txt"

# Runs a launcher; sets the figures it wrote as shell variables and the
# wall-clock time of the whole run in total_ms.
run_launcher() {
  rm -f "$work/figures.txt"
  sync
  local start end
  start=$(date +%s%N)
  QUELLON_MEASURE_FILE="$figures" "$wine_run" "$(win "$1")" || { echo "launcher failed: exit $?"; exit 1; }
  end=$(date +%s%N)
  total_ms=$(((end - start) / 1000000))
  eval "$(tr -d '\r' <"$work/figures.txt")"
}
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1048576 }'; }

# Each timed write starts with no dirty pages of an earlier one waiting:
# otherwise the kernel's write-back of the last run slows the next.
copy_once() {
  sync
  copy_us=$("$wine_run" "$(win "$timer")" "$(win "$big")" "$temp\\quellon-copy.bin" | tr -d '\r' | sed -n 's/^copy_us=//p')
  "$wine_run" cmd /c del "$temp\\quellon-copy.bin" >/dev/null 2>&1
}

echo "payload: $payload_bytes bytes ($(mb "$payload_bytes")); temporary folder: $temp"
run_launcher "$work/SmallLauncher.exe"
echo "small payload ($(mb "$(stat -c %s "$recorder")")): peak working set $(mb "$peak_working_set"), peak private $(mb "$peak_pagefile")"
# The first large write after a pause is slow on a fresh virtual machine
# (the host hands out memory pages), whoever writes: one round of each is
# run first and not counted.
copy_once
run_launcher "$work/BigLauncher.exe"
ratios=""
for run in $(seq "$runs"); do
  copy_once
  run_launcher "$work/BigLauncher.exe"
  ratios="$ratios $(awk -v e="$extract_us" -v c="$copy_us" 'BEGIN { printf "%.3f", e / c }')"
  awk -v e="$extract_us" -v c="$copy_us" -v b="$payload_bytes" -v t="$total_ms" -v r="$run" \
      -v ws0="$working_set_before" -v pf0="$pagefile_before" -v ws="$peak_working_set" -v pf="$peak_pagefile" 'BEGIN {
    printf "run %d: extraction %.3f s (%.0f MB/s), plain copy %.3f s (%.0f MB/s), ratio %.2f; whole launcher run %.2f s\n",
           r, e / 1e6, b / 1048576 / (e / 1e6), c / 1e6, b / 1048576 / (c / 1e6), e / c, t / 1000
    printf "       memory before extraction: working set %.1f MB, private %.1f MB; peak: working set %.1f MB, private %.1f MB\n",
           ws0 / 1048576, pf0 / 1048576, ws / 1048576, pf / 1048576
  }'
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median ratio extraction / plain copy: $(echo $ratios | median)"

