#!/bin/bash
# Every language tools/preview.sh --lang takes makes Wine report the user
# language whose section is that language: the probe, run with the locale
# the preview would set, reads the section of the name given.
#
#   preview_languages_test.sh RUNNER PROBE.exe CONFIGURATION
set -eu
runner=$1 probe=$2 ini=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/lib/preview-lib.sh
. "$root/tools/lib/preview-lib.sh"
failed=0
for lang in $PREVIEW_TABLE_LANGUAGES; do
  locale=$(preview_locale "$lang")
  # The probe prints the text of "Which": the suffix of the section it read.
  line=$(LC_ALL=$locale "$runner" "$probe" "$ini" - | head -1 || true)
  which=$(printf '%s\n' "$line" | sed -n 's/.*: "\([^"]*\)", expected.*/\1/p')
  if [ "${which,,}" != "$lang" ]; then
    echo "--lang $lang (LC_ALL=$locale): the program read the section of \"$which\": $line"
    failed=1
  fi
done
exit $failed
