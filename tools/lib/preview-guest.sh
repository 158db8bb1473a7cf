#!/bin/bash
# The preview's runs in the qemu guest of tools/test-shipped.sh, whose Wine
# runs 32-bit programs: the shipped Pelmora.exe as the medium carries it.
# Called by tools/preview.sh --shipped and tools/preview-all.sh --shipped
# (and --report --shipped).
#
#   preview-guest.sh shot MEDIUM_COPY PROGRAM.exe DEPTH OUT LANGUAGE=LC_ALL...
#       one screenshot per language: OUT itself for one language, else
#       OUT/LANGUAGE.png
#   preview-guest.sh measure WORK DEPTH JOB...
#       the report's measures (tools/lib/preview-measure.sh) into WORK/out
#
# The guest's disk is the one tools/test-shipped.sh builds and keeps in
# PELMORA_GUEST_DIR (default ~/.cache/pelmora-guest), with its Wine prefix
# made; it is booted as a throw-away copy (snapshot), so every run finds the
# prefix as it was made. The guest sees the repository read-only and one
# folder of build/preview-guest writable, which holds the medium's copy and
# gets the results. Prints how long the boot and the runs took.
set -euo pipefail
lib=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$lib/../.." && pwd)
# shellcheck source=tools/lib/preview-lib.sh
. "$lib/preview-lib.sh"
if [ ! -f "$repo/CMakeLists.txt" ] || [ ! -x "$repo/tools/guest/boot.sh" ]; then
  preview_fail "--shipped needs the repository's guest (tools/test-shipped.sh); the kit has none"
fi
guest_dir=${PELMORA_GUEST_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pelmora-guest}
if [ ! -f "$guest_dir/disk.img" ] || [ ! -f "$guest_dir/prefix-ready" ]; then
  preview_fail "no guest disk with its Wine prefix in $guest_dir: run tools/test-shipped.sh once (it builds both), or name one in PELMORA_GUEST_DIR"
fi
command -v qemu-system-x86_64 >/dev/null || preview_fail "qemu-system-x86_64 is missing (Debian: apt-get install qemu-system-x86)"

mode=$1
shift
mkdir -p "$repo/build/preview-guest"
share=$(mktemp -d "$repo/build/preview-guest/run.XXXXXX")
trap 'rm -rf "$share"' EXIT
jobs=$share/jobs
case $mode in
  shot)
    copy=$1 program=$2 depth=$3 out=$4
    shift 4
    cp -a "$copy" "$share/medium"
    mkdir -p "$share/out"
    for pair in "$@"; do printf 'shot|%s|%s|%s\n' "$share/medium" "$program" "$pair"; done >"$jobs" ;;
  measure)
    work=$1 depth=$2
    shift 2
    cp -a "$work/." "$share/"
    mkdir -p "$share/out"
    for job in "$@"; do printf 'measure|%s\n' "${job/#$work/$share}"; done >"$jobs" ;;
  *) preview_fail "preview-guest.sh: shot or measure, not $mode" ;;
esac
echo "$depth" >"$share/depth"

echo "preview: booting the guest (software emulation: some 10 s to boot, then the runs)" >&2
start=$(date +%s)
status=0
timeout "${PELMORA_GUEST_LIMIT:-1800}" nice -n 10 "$repo/tools/guest/boot.sh" "$guest_dir" "$repo" "$share" snapshot \
  tools/lib/preview-in-guest.sh "$repo" "$share" </dev/null >"$share/console.log" 2>&1 || status=$?
echo "preview: the guest ran for $(($(date +%s) - start)) s ($(grep -m1 'the runs took' "$share/console.log" | sed 's/.*preview-in-guest: //' || true))" >&2
if [ "$status" != 0 ] || ! grep -q 'preview-in-guest: done' "$share/console.log"; then
  tail -n 20 "$share/console.log" | sed 's/^/  guest | /' >&2
  preview_fail "the guest's run failed (exit status $status)"
fi

case $mode in
  shot)
    made=0
    for pair in "$@"; do
      lang=${pair%%=*}
      [ -s "$share/out/$lang.png" ] || { echo "preview: no screenshot in $lang" >&2; continue; }
      if [ $# = 1 ]; then target=$out; else target=$out/$lang.png; fi
      mkdir -p "$(dirname "$target")"
      cp "$share/out/$lang.png" "$target"
      echo "preview: $lang, $depth bits, the shipped program in the guest: $target ($(identify -format '%wx%h' "$target"))"
      made=$((made + 1))
    done
    [ "$made" = $# ] ;;
  measure)
    cp "$share/out/"*.txt "$work/out/" 2>/dev/null || true ;;
esac
