#!/bin/sh
# Run inside the guest (by tools/test-shipped.sh, once per image): makes the
# 32-bit Wine prefix the tests use, with the set-up of
# tools/wine/with-wine-display.sh, and keeps it in the image, so that a run
# need not wait for Wine's first start under software emulation.
#   prepare-prefix.sh REPOSITORY
set -eu
cd "$1"
. tools/guest/guest-env.sh
start=$(date +%s)
tools/wine/with-wine-display.sh wine cmd /c ver
echo "prepare-prefix.sh: prefix ready in $(($(date +%s) - start)) s"
