#!/bin/bash
# The test command: installs what is missing, builds five of the six
# presets (all but bench: native, native32, win64, win32, and win32-e2e's
# i686 tests) and runs every test (native at 64 and 32 bits, fuzzer,
# Windows under Wine), then inspects the shipped 32-bit programs and
# prints their sizes.
set -u
cd "$(dirname "$0")/.." || exit 1
tools/bootstrap.sh || exit 1

failed_stages=()
passed=0
failed=0
log_dir=build/test-logs
mkdir -p "$log_dir"

# Runs a ctest invocation and adds its counts to the totals.
run_ctest() {
  local name=$1; shift
  local log="$log_dir/$name.log"
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local total bad
    total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
    bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  [ "$status" = 0 ] || failed_stages+=("$name")
}

stage() { echo; echo "=== $*"; }

for preset in native native32 win64 win32; do
  stage "build $preset"
  if ! { cmake --preset "$preset" >"$log_dir/configure-$preset.log" 2>&1 && cmake --build --preset "$preset"; }; then
    cat "$log_dir/configure-$preset.log"
    failed_stages+=("build-$preset")
  fi
done

# The i686 end-to-end tests of the shipped programs run in a guest under
# software emulation (tools/test-shipped.sh), too slow for this run; here
# they are built, with the guest's scripts checked.
stage "build the i686 tests of the shipped programs"
tools/test-shipped.sh --build-only || failed_stages+=("build-win32-e2e")

stage "native tests"
run_ctest native ctest --preset native

stage "native tests at 32 bits (under qemu-i386-static)"
run_ctest native32 ctest --preset native32 --parallel 2

for target in ini load launcher pictures; do
  if [ -x "build/native/tests/fuzz/fuzz_$target" ]; then
    stage "fuzzing: $target (${FUZZ_SECONDS:-60} s)"
    tools/measure/fuzz.sh "${FUZZ_SECONDS:-60}" "$target" || failed_stages+=("fuzz-$target")
  fi
done

stage "Windows tests under Wine"
run_ctest win64 tools/wine/with-wine-display.sh ctest --preset win64

stage "shipped 32-bit programs"
tools/measure/inspect-win32.sh || failed_stages+=("inspect-win32")

# The medium image from the demo medium of the shipped build, and its
# signing: with the shipped 32-bit menu program and the native checker, as
# an author's run of tools/make-medium.sh uses them.
# safety_test.py holds the cases where an author's files must stay whole.
for check in image_test.sh sign_test.sh safety_test.py; do
  stage "medium image: ${check%_test.*}"
  if tests/medium/$check build/win32/demo-medium build/win32/programs/Pelmora.exe \
      build/native/programs/PelmoraCheck "build/test-medium/${check%_test.*}"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failed_stages+=("medium-${check%_test.*}")
  fi
done

stage "release archive"
tools/release.sh || failed_stages+=("release")

echo
if [ ${#failed_stages[@]} -ne 0 ]; then
  echo "FAILED stages: ${failed_stages[*]}"
  echo "$passed passed, $failed failed"
  exit 1
fi
echo "$passed passed, $failed failed"
