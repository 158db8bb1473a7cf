#!/bin/sh
# The shipped 32-bit programs under test: Pelmora.exe, QuellonInstaller.exe,
# QuellonPack.exe and PelmoraCheck.exe of the win32 build, driven by the
# i686 end-to-end tests (preset win32-e2e) under 32-bit Wine, and beside
# them the i686 build's other Windows tests (the platform's contract, the
# Win32 layers in process), where 32-bit faults such as a calling
# convention or a structure's size show. This machine
# cannot run 32-bit code, so the tests run in a Debian 12 x86_64 guest under
# qemu-system-x86_64 with software emulation, whose own kernel runs 32-bit
# programs. The repository is shared with the guest at the same path, so the
# paths built into the tests hold there.
#
#   tools/test-shipped.sh [--all | -R REGEX] [--build-only] [--no-build]
#
#   (none)        the tests labelled "shipped" (ctest -L shipped): the spine,
#                 each action kind, both menus installing an entry, the
#                 launcher's success and failure paths, the packer, the
#                 checker
#   --all         every test of the win32-e2e build
#   -R REGEX      the tests whose names match (ctest -R)
#   --build-only  build the programs and the tests and check the guest's
#                 scripts; no guest (tools/test.sh runs this)
#   --no-build    use the builds as they are
#
# The guest's disk is built once (tools/guest/build-image.sh, as root, from
# the Debian archive apt here uses) and kept in PELMORA_GUEST_DIR (default
# ~/.cache/pelmora-guest); the first boot makes the Wine prefix in it. Every
# run then boots a throw-away copy of it. PELMORA_GUEST_CPUS (default 2) and
# PELMORA_GUEST_MEMORY (MB, default 3072) size the guest. Ends with one line
# "N passed, N failed".
set -u
cd "$(dirname "$0")/.." || exit 1
repo=$(pwd)

# ctest's selection, one argument a line (the tests' CMake files label the
# default set).
selection='-L
shipped'
build=true
guest=true
while [ $# -gt 0 ]; do
  case $1 in
    --all) selection="" ;;
    -R)
      [ $# -ge 2 ] || { echo "test-shipped.sh: -R needs a pattern" >&2; exit 2; }
      case $2 in *'
'*) echo "test-shipped.sh: -R takes a pattern of one line" >&2; exit 2 ;; esac
      selection="-R
$2"
      shift ;;
    --build-only) guest=false ;;
    --no-build) build=false ;;
    *) echo "usage: tools/test-shipped.sh [--all | -R REGEX] [--build-only] [--no-build]" >&2; exit 2 ;;
  esac
  shift
done

guest_dir=${PELMORA_GUEST_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pelmora-guest}
results=$repo/build/win32-e2e/guest-results

# Ends the run with the one counts line; the guest's failures count as one.
finish() {
  echo "$1 passed, $2 failed"
  [ "$2" = 0 ] && [ "${3:-0}" = 0 ]
  exit $?
}
elapsed() { echo "$(($(date +%s) - $1)) s"; }

if $build; then
  for preset in win32 win32-e2e; do
    echo "=== build $preset"
    log=$(mktemp)
    if ! cmake --preset "$preset" >"$log" 2>&1; then
      cat "$log"
      rm -f "$log"
      echo "test-shipped.sh: configuring $preset failed" >&2
      finish 0 1
    fi
    rm -f "$log"
    cmake --build --preset "$preset" || { echo "test-shipped.sh: building $preset failed" >&2; finish 0 1; }
  done
  # The preview's test asks the checker, a Linux program, which script a
  # medium has: the guest (x86_64 Debian, like this machine) runs the one
  # built here, from the test build it shares.
  echo "=== build the checker for the guest's preview (preset bench)"
  { [ -f build/bench/CMakeCache.txt ] || cmake --preset bench >/dev/null; } &&
    cmake --build --preset bench --target PelmoraCheck >/dev/null &&
    install -D -m 755 build/bench/programs/PelmoraCheck build/win32-e2e/host/PelmoraCheck ||
    { echo "test-shipped.sh: building the checker for the guest failed" >&2; finish 0 1; }
fi

for script in tools/guest/guest-init tools/guest/*.sh; do
  sh -n "$script" || { echo "test-shipped.sh: $script does not parse" >&2; finish 0 1; }
done
# What the guest's scripts do without a guest: the folder guard of the
# image build, and the paths handed to qemu and to the guest's init.
sh tests/tools/guest_scripts_test.sh || { echo "test-shipped.sh: the guest's scripts failed their test" >&2; finish 0 1; }
if ! $guest; then
  echo "test-shipped.sh: built; guest not started (--build-only)"
  exit 0
fi

[ -e /dev/kvm ] && echo "test-shipped.sh: /dev/kvm is there, but the guest runs under software emulation all the same"

# Boots the guest once (tools/guest/boot.sh), running SCRIPT with ARGUMENTS
# from the shared repository, and waits until it powers off. The guest sees
# the repository read-only; it writes to the test build only (ctest's files,
# the tests' own, the results).
#   boot LIMIT_SECONDS DISK_MODE LOG SCRIPT [ARGUMENT...]
boot() {
  limit=$1 mode=$2 log=$3 script=$4
  shift 4
  timeout "$limit" nice -n 10 tools/guest/boot.sh "$guest_dir" "$repo" "$repo/build/win32-e2e" "$mode" "$script" "$repo" "$@" \
    </dev/null 2>&1 | tee "$log" | sed -u 's/^/  guest | /'
}

# The disk is built again when the scripts that make it have changed.
recipe=$(cat tools/guest/build-image.sh tools/guest/guest-init | sha256sum | cut -c1-16)
if [ ! -f "$guest_dir/disk.img" ] || [ "$(cat "$guest_dir/recipe" 2>/dev/null)" != "$recipe" ]; then
  echo "=== building the guest's disk in $guest_dir"
  rm -f "$guest_dir/disk.img" "$guest_dir/prefix-ready" "$guest_dir/recipe"
  start=$(date +%s)
  tools/guest/build-image.sh "$guest_dir" || finish 0 1
  echo "$recipe" >"$guest_dir/recipe"
  echo "test-shipped.sh: disk built in $(elapsed "$start")"
fi
if [ ! -f "$guest_dir/prefix-ready" ]; then
  echo "=== making the Wine prefix in the guest's disk (once)"
  start=$(date +%s)
  boot 3600 keep "$guest_dir/prepare.log" tools/guest/prepare-prefix.sh
  grep -q "prepare-prefix.sh: prefix ready" "$guest_dir/prepare.log" || {
    echo "test-shipped.sh: the guest could not make its Wine prefix; see $guest_dir/prepare.log" >&2
    finish 0 1
  }
  touch "$guest_dir/prefix-ready"
  echo "test-shipped.sh: prefix made in $(elapsed "$start")"
fi

echo "=== the shipped programs' tests in the guest"
rm -rf "$results"
mkdir -p "$results"
[ -z "$selection" ] || printf '%s\n' "$selection" >"$results/selection"
: >>"$results/selection"
start=$(date +%s)
boot "${PELMORA_GUEST_LIMIT:-10800}" snapshot "$results/console.log" tools/guest/run-tests.sh "$results"
echo "test-shipped.sh: guest run took $(elapsed "$start")"

# ctest's summary: "96% tests passed, 1 tests failed out of 25", in colour
# on the guest's console.
line=$(sed 's/\x1b\[[0-9;]*m//g' "$results/ctest.log" 2>/dev/null |
  grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' | tail -n 1)
if [ -z "$line" ]; then
  echo "test-shipped.sh: the guest reported no test results; see $results/console.log" >&2
  finish 0 1
fi
total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/')
finish $((total - bad)) "$bad" "$(cut -d' ' -f1 "$results/status" 2>/dev/null || echo 1)"
