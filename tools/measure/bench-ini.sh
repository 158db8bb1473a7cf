#!/bin/sh
# Builds the configuration reader's benchmark, optimised and without
# sanitizers, in its own build folder (if needed) and prints its figures:
# nanoseconds per line for files of 1,000, 10,000 and 100,000 sections, and
# how much that grows from the smallest file to the largest. Extra arguments
# go to the benchmark (e.g. --benchmark_filter=Load).
set -eu
cd "$(dirname "$0")/../.."
dir=${BENCH_BUILD_DIR:-build/bench-ini}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPELMORA_SANITIZE=OFF >/dev/null
fi
if ! log=$(cmake --build "$dir" --target bench_ini 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec "$dir/tests/bench/bench_ini" "$@"
