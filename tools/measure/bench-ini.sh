#!/bin/sh
# Builds the configuration reader's benchmark with the bench preset
# (optimised, no sanitizers, build/bench) and prints its figures:
# nanoseconds per line for files of 1,000, 10,000 and 100,000 sections, and
# how much that grows from the smallest file to the largest. Extra arguments
# go to the benchmark (e.g. --benchmark_filter=Load).
set -eu
cd "$(dirname "$0")/../.."
dir=build/bench
if ! log=$({ cmake --preset bench && cmake --build --preset bench --target bench_ini; } 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec "$dir/tests/bench/bench_ini" "$@"
