#!/bin/bash
# tools/wine/with-wine-display.sh must say why a prefix's set-up failed: the
# failing step by name and the last lines of what the steps printed. Wine
# is replaced by a stand-in on PATH that fails the step a row chooses, so
# each row runs in a second or two with a real Xvfb and a fresh prefix.
#
#   with_wine_display_test.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
wrapper=$root/tools/wine/with-wine-display.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/with-wine-display-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The stand-in for wine, wineboot and wineserver: records nothing, prints
# a line like the real ones, and fails with exit code 3 and a message when
# its command line matches FAKE_FAIL (a shell pattern).
mkdir -p "$scratch/bin"
cat >"$scratch/bin/fake-wine" <<'FAKE'
#!/bin/sh
call="$(basename "$0") $*"
if [ "$call" = "wineboot -i" ]; then
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  echo "wineboot: made $WINEPREFIX"
fi
# shellcheck disable=SC2254  # FAKE_FAIL is a pattern
case $call in
  $FAKE_FAIL) echo "$call: the stand-in fails here" >&2; exit 3 ;;
esac
exit 0
FAKE
chmod +x "$scratch/bin/fake-wine"
for name in wine wineboot wineserver; do ln -s fake-wine "$scratch/bin/$name"; done

# One row: runs the wrapper with the stand-in failing the calls that match
# FAILING (empty: none) and checks the exit code, the error output (each
# further argument a pattern one of its lines must match), whether the
# command ran, and whether the prefix ended up marked ready.
#   row WHAT FAILING EXIT_CODE COMMAND_RAN READY [LINE_PATTERN...]
n=0
row() {
  local what=$1 failing=$2 code=$3 ran=$4 ready=$5
  shift 5
  n=$((n + 1))
  local temp=$scratch/row$n status=0
  mkdir -p "$temp"
  env -u WINEPREFIX -u XVFB_SCREEN TMPDIR="$temp" PATH="$scratch/bin:$PATH" FAKE_FAIL="${failing:-no call matches}" \
    "$wrapper" touch "$temp/command-ran" 2>"$temp/stderr" || status=$?
  local got
  got=$(sed 's/^/    /' "$temp/stderr")
  [ "$status" = "$code" ] || fail "$what: exit code $status, expected $code; error output:"$'\n'"$got"
  local pattern line found
  for pattern in "$@"; do
    found=false
    while IFS= read -r line; do
      # shellcheck disable=SC2053  # a pattern
      [[ $line == $pattern ]] && found=true
    done <"$temp/stderr"
    $found || fail "$what: expected a line like \"$pattern\" in the error output, got:"$'\n'"$got"
  done
  if [ $# = 0 ] && grep -v "setting up" "$temp/stderr" | grep -q .; then
    fail "$what: expected nothing reported but the set-up notice, got:"$'\n'"$got"
  fi
  local actual_ran=no actual_ready=no
  [ -e "$temp/command-ran" ] && actual_ran=yes
  [ -e "$temp/pelmora-wineprefix/.pelmora-ready" ] && actual_ready=yes
  [ "$actual_ran" = "$ran" ] || fail "$what: the command ran: $actual_ran, expected $ran"
  [ "$actual_ready" = "$ready" ] || fail "$what: the prefix marked ready: $actual_ready, expected $ready"
}

# The first step fails: named, with what it printed.
row "wineboot fails" "wineboot -i" 1 no no \
  "with-wine-display.sh: failed while setting up * (done again next time): making the prefix (exit code 3): wineboot -i" \
  "  | wineboot -i: the stand-in fails here"
# A later step fails: named, with the earlier steps' output above its own.
row "a registry value cannot be set" "wine reg add *WineDbg*" 1 no no \
  "with-wine-display.sh: failed while setting up *: turning the crash dialog off (exit code 3): wine reg add *WineDbg*" \
  "  | wineboot: made *" "  | wine reg add *WineDbg*: the stand-in fails here"
# Wine's start fails after a finished set-up: named apart from the set-up.
row "Wine's services do not start" "wine cmd /c exit" 1 no yes \
  "with-wine-display.sh: failed while starting the wineserver: starting Wine's services and desktop (exit code 3): wine cmd /c exit" \
  "  | wine cmd /c exit: the stand-in fails here"
# Every step succeeds: the command runs and nothing is reported.
row "nothing fails" "" 0 yes yes

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
