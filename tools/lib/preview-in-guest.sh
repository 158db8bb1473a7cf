#!/bin/sh
# Run inside the guest of tools/test-shipped.sh by tools/lib/preview-guest.sh:
# the preview's jobs under the guest's 32-bit Wine, on a private Xvfb of the
# depth asked for, one virtual screen for all of them.
#   preview-in-guest.sh REPOSITORY SHARE
# SHARE (writable) holds "jobs", one a line: shot|FOLDER|PROGRAM|LANGUAGE=LC_ALL
# (a screenshot to SHARE/out/LANGUAGE.png) or measure|FOLDER|PROGRAM|LANGUAGE=LC_ALL|ACTION
# (the report's measures to SHARE/out), and "depth".
set -u
cd "$1" || exit 1
share=$2
. tools/guest/guest-env.sh
XVFB_SCREEN="1024x768x$(cat "$share/depth")"
export XVFB_SCREEN
echo "preview-in-guest: $(wine --version), up after $(cut -d' ' -f1 /proc/uptime) s"
start=$(date +%s)
# shellcheck disable=SC2016  # expanded by the inner shell
tools/wine/with-wine-display.sh sh -c '
  share=$1
  while IFS="|" read -r kind folder program pair action; do
    case $kind in
      shot) tools/lib/preview-shot.sh "$folder" "$program" "${pair#*=}" "$share/out/${pair%%=*}.png" || true ;;
      measure) tools/lib/preview-measure.sh "$share/out" "$folder|$program|$pair|$action" || true ;;
    esac
  done <"$share/jobs"
' sh "$share"
echo "preview-in-guest: done, the runs took $(($(date +%s) - start)) s"
