#!/bin/sh
# Fuzzes for SECONDS seconds (default 60), starting from the checked-in seed
# corpus, one of:
#   ini   the configuration reader (tests/fuzz/corpus)
#   load  loading as the program does it: pool, groups, actions, dialogs
#         (tests/fuzz/corpus-load)
#   launcher  the reading of launcher files: the launcher's payload and
#         values, the packer's inspection and check (tests/fuzz/corpus-launcher)
#   pictures  the checks of picture files, each accepted file read again by
#         a strict reader that requires every byte the system reads of it
#         to lie within the file (tests/fuzz/corpus-pictures)
# Exits non-zero when libFuzzer finds a crash, a leak, a sanitizer report or
# a hang; the input that did it is left in build/native/tests/fuzz/artifacts/.
#
#   tools/measure/fuzz.sh 60            # the reader
#   tools/measure/fuzz.sh 60 load
#   tools/measure/fuzz.sh 60 launcher
#   tools/measure/fuzz.sh 60 pictures
#   FUZZ_BUILD=build/other tools/measure/fuzz.sh 10 load
set -eu
cd "$(dirname "$0")/../.."
seconds=${1:-60}
target=${2:-ini}
case "$target" in
  ini) seeds=tests/fuzz/corpus ;;
  load) seeds=tests/fuzz/corpus-load ;;
  launcher) seeds=tests/fuzz/corpus-launcher ;;
  pictures) seeds=tests/fuzz/corpus-pictures ;;
  *) echo "fuzz.sh: unknown target $target (ini, load, launcher or pictures)" >&2; exit 2 ;;
esac
fuzzer=${FUZZ_BUILD:-build/native}/tests/fuzz/fuzz_$target
if [ ! -x "$fuzzer" ]; then
  echo "fuzz.sh: $fuzzer is not built (cmake --build --preset native)" >&2
  exit 2
fi
out=$(dirname "$fuzzer")
# New inputs go to a working corpus beside the binary, so that the seeds
# stay as checked in and later runs start where this one ended.
mkdir -p "$out/corpus-work-$target" "$out/artifacts"
echo "fuzz.sh: fuzzing $fuzzer for $seconds s"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus-work-$target" "$seeds"
