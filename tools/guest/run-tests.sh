#!/bin/sh
# Run inside the guest (by tools/test-shipped.sh): the i686 end-to-end tests
# of the win32-e2e build against the shipped programs, under 32-bit Wine and
# a private Xvfb. RESULTS, a folder on the shared repository, holds the
# ctest selection (file "regex") and gets the log and the exit status.
#   run-tests.sh REPOSITORY RESULTS
set -u
cd "$1" || exit 1
results=$2
regex=$(cat "$results/regex")
. tools/guest/guest-env.sh
echo "run-tests.sh: $(uname -srm), $(wine --version), $(nproc) processor(s)"
start=$(date +%s)
tools/wine/with-wine-display.sh ctest --preset win32-e2e -R "$regex" --output-log "$results/ctest.log"
status=$?
echo "$status $(($(date +%s) - start))" >"$results/status"
