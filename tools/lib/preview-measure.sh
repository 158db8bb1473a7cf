#!/bin/bash
# Helper of tools/lib/preview-report.sh; runs inside
# tools/wine/with-wine-display.sh, on this machine or in the guest of
# tools/test-shipped.sh. Starts the measuring build of the menu program
# (tests/preview/TextFit.cpp) once per job and keeps what it measured as
# OUT_DIR/ACTION.LANGUAGE.txt: the program measures its first window, writes
# its file and ends by itself.
#
#   preview-measure.sh OUT_DIR JOB...
#   JOB: FOLDER|PROGRAM.exe|LANGUAGE=LC_ALL_VALUE|ACTION
#
# A run that shows no window within PREVIEW_TIMEOUT seconds (default 60)
# is ended and leaves an empty file; the report names it.
set -u
out=$1
shift
status=0
for job in "$@"; do
  IFS='|' read -r folder program pair action <<<"$job"
  lang=${pair%%=*} locale=${pair#*=}
  result=$out/$action.$lang.txt
  rm -f "$folder/PelmoraTextFit.txt"
  (cd "$folder" && LC_ALL=$locale timeout "${PREVIEW_TIMEOUT:-60}" wine "$program" >/dev/null 2>&1) || status=1
  if [ -f "$folder/PelmoraTextFit.txt" ]; then
    mv "$folder/PelmoraTextFit.txt" "$result"
  else
    : >"$result"
  fi
done
exit "$status"
