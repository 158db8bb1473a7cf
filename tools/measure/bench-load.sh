#!/bin/sh
# Builds the loading benchmark with the bench preset (optimised, no
# sanitizers, build/bench) and prints time and peak memory of loading
# configurations whose lists name one section many times.
set -eu
cd "$(dirname "$0")/../.."
dir=build/bench
if ! log=$({ cmake --preset bench && cmake --build --preset bench --target bench_load; } 2>&1); then
  echo "$log" >&2
  exit 1
fi
exec "$dir/tests/bench/bench_load" "$@"
