#!/bin/sh
# Run inside the guest (by tools/test-shipped.sh): the i686 tests of the
# win32-e2e build, the end-to-end ones against the shipped programs, under
# 32-bit Wine and a private Xvfb. RESULTS, a folder in the test build (the
# guest's one writable share), holds ctest's selection (file "selection",
# one argument a line; empty: every test) and gets the log and the exit
# status.
#   run-tests.sh REPOSITORY RESULTS
set -u
cd "$1" || exit 1
results=$2
set --
while IFS= read -r arg; do set -- "$@" "$arg"; done <"$results/selection"
. tools/guest/guest-env.sh
# A test list that names no test was left by a ctest on a host whose Wine
# cannot run the i686 tests (the listing printed nothing); it would hide the
# executable's tests here, so it goes and ctest lists them again.
for list in build/win32-e2e/tests/*/*_tests.cmake build/win32-e2e/tests/*/*/*_tests.cmake build/win32-e2e/tests/*_tests.cmake; do
  [ -f "$list" ] && ! grep -q add_test "$list" && rm -f "$list"
done
echo "run-tests.sh: $(uname -srm), $(wine --version), $(nproc) processor(s)"
start=$(date +%s)
tools/wine/with-wine-display.sh ctest --preset win32-e2e "$@" --output-log "$results/ctest.log"
status=$?
echo "$status $(($(date +%s) - start))" >"$results/status"
