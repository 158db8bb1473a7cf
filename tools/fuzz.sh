#!/bin/sh
# Fuzzes the configuration reader for SECONDS seconds (default 60), starting
# from the checked-in seed corpus. Exits non-zero when libFuzzer finds a
# crash, a leak, a sanitizer report or a hang; the input that did it is
# left in build/native/tests/fuzz/artifacts/.
#
#   tools/fuzz.sh 60
#   FUZZ_INI=build/other/tests/fuzz/fuzz_ini tools/fuzz.sh 10
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzzer=${FUZZ_INI:-build/native/tests/fuzz/fuzz_ini}
if [ ! -x "$fuzzer" ]; then
  echo "fuzz.sh: $fuzzer is not built (cmake --build --preset native)" >&2
  exit 2
fi
out=$(dirname "$fuzzer")
# New inputs go to a working corpus beside the binary, so that the seeds
# stay as checked in and later runs start where this one ended.
mkdir -p "$out/corpus-work" "$out/artifacts"
echo "fuzz.sh: fuzzing $fuzzer for $seconds s"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus-work" tests/fuzz/corpus
