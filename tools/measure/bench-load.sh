#!/bin/sh
# Builds the loading benchmark, optimised and without sanitizers, in the
# benchmarks' build folder (if needed) and prints time and peak memory of
# loading configurations whose lists name one section many times.
set -eu
cd "$(dirname "$0")/../.."
dir=${BENCH_BUILD_DIR:-build/bench-ini}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPELMORA_SANITIZE=OFF >/dev/null
fi
if ! log=$(cmake --build "$dir" --target bench_load 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec "$dir/tests/bench/bench_load" "$@"
