#!/bin/sh
# Runs a command with a private Xvfb display and a Wine prefix made ready for
# tests: a persistent wineserver, the virtual desktop (so window closes cost
# nothing and screen coordinates equal X coordinates), Wine's own fonts, and
# no crash dialog (a crash prints a backtrace and ends instead of waiting for
# a click forever). The prefix is made once and reused.
#
#   TMPDIR=/tmp/me tools/wine/with-wine-display.sh ctest --preset win64 -R Contract
#
# Several developers run this at once, each with a TMPDIR of their own. It
# touches only its own X server (by process id) and the wineserver of a
# prefix it made: the default one, ${TMPDIR}/pelmora-wineprefix, or one
# given in WINEPREFIX that carries its marker. A prefix made elsewhere is
# used as it is, never set up, never stopped. It stops at the first step
# that fails, naming it and printing the last lines of what the set-up
# printed (kept in the prefix, .pelmora-setup.log), and marks its prefix
# ready only after the whole set-up succeeded, so an interrupted set-up is
# done again next time.
#
# Environment: XVFB_SCREEN (default 1024x768x24), XVFB_START_TIMEOUT (seconds
# the X server may take to start, default 30), LC_ALL (default en_US.UTF-8).
set -eu

# What the script is doing, for the message when a step fails.
stage="starting"
fail() {
  echo "with-wine-display.sh: $*" >&2
  stage=""
  exit 1
}

[ $# -gt 0 ] || fail "usage: with-wine-display.sh COMMAND [ARGUMENT...]"
# The fonts the prefix gets, shared with the preview on the author's display.
# shellcheck source=SCRIPTDIR/../lib/wine-fonts.sh
. "$(cd "$(dirname "$0")" && pwd)/../lib/wine-fonts.sh"
temp_root=${TMPDIR:-/tmp}
mkdir -p "$temp_root"
if [ -n "${WINEPREFIX:-}" ]; then
  given_prefix=true
else
  given_prefix=false
  WINEPREFIX=$temp_root/pelmora-wineprefix
fi
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export LC_ALL="${LC_ALL:-en_US.UTF-8}"

made_marker=$WINEPREFIX/.pelmora-made
ready_marker=$WINEPREFIX/.pelmora-ready
if ! $given_prefix || [ ! -e "$WINEPREFIX" ] || [ -f "$made_marker" ] || [ -f "$ready_marker" ]; then
  ours=true
else
  ours=false
  echo "with-wine-display.sh: using $WINEPREFIX as it is (not made by this script)" >&2
fi

# One run at a time per prefix: a second one would stop the first one's
# server. Fail rather than wait, and say why. Only this shell holds the
# lock (every command below runs with fd 9 closed), so no process left
# behind can keep it.
if $ours; then
  exec 9>"$WINEPREFIX.lock"
  flock -n 9 || fail "another run uses $WINEPREFIX; give this one a TMPDIR of its own"
fi

work=$(mktemp -d "$temp_root/wine-display.XXXXXX")
xvfb_pid=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  status=$?
  set +e
  if [ "$status" != 0 ] && [ -n "$stage" ]; then echo "with-wine-display.sh: failed while $stage" >&2; fi
  if $ours && [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The X server writes its display number to fd 3 once it accepts clients.
# A file rather than a pipe: reading a pipe would block for good if the
# server never got that far.
stage="starting the X server"
: >"$work/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" 9>&- &
xvfb_pid=$!
tenths=0
limit=$((${XVFB_START_TIMEOUT:-30} * 10))
while [ "$(wc -l <"$work/display")" -lt 1 ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    xvfb_pid=""
    fail "Xvfb ended before it was ready: $(tail -n 5 "$work/xvfb.log")"
  fi
  [ "$tenths" -lt "$limit" ] || fail "Xvfb did not start within ${XVFB_START_TIMEOUT:-30} s"
  sleep 0.1
  tenths=$((tenths + 1))
done
read -r display_number <"$work/display"
export DISPLAY=":$display_number"

# Wine without address-space randomization (see tools/wine/wine-run.sh): about
# one start in 3,000 dies otherwise before its first instruction.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed() { setarch "$(uname -m)" -R "$@"; }
else
  fixed() { "$@"; }
fi

# What each step of the prefix's set-up and start prints goes to a log in
# the prefix, which every run starts afresh; a failing step is named, with
# the log's last lines, so that the cause shows where the failure does.
setup_log=$WINEPREFIX/.pelmora-setup.log

# Runs one step with its output in the log, or ends the script naming it.
#   step DESCRIPTION COMMAND [ARGUMENT...]
step() {
  step_name=$1
  shift
  step_command=$*
  step_command=${step_command#fixed }
  echo "== $step_name: $step_command" >>"$setup_log"
  step_status=0
  "$@" </dev/null >>"$setup_log" 2>&1 || step_status=$?
  [ "$step_status" = 0 ] && return 0
  echo "with-wine-display.sh: failed while $stage: $step_name (exit code $step_status): $step_command" >&2
  echo "with-wine-display.sh: last lines of $setup_log:" >&2
  tail -n 20 "$setup_log" | sed 's/^/  | /' >&2
  stage=""
  exit 1
}

# The server writes the registry to disk when it exits.
# shellcheck disable=SC2317  # run by step
write_registry() { timeout 30 wineserver -w || wineserver -k; }

prepare_prefix() {
  # A server left over from another display would tie the prefix to it.
  wineserver -k 2>/dev/null || true
  if [ ! -f "$ready_marker" ]; then
    stage="setting up $WINEPREFIX (done again next time)"
    echo "with-wine-display.sh: setting up $WINEPREFIX" >&2
    mkdir -p "$WINEPREFIX"
  fi
  { : >"$setup_log"; } 2>/dev/null || fail "cannot write $setup_log: is $WINEPREFIX writable?"
  if [ ! -f "$ready_marker" ]; then
    touch "$made_marker"
    step "making the prefix" fixed wineboot -i
    step "turning the virtual desktop on" fixed wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    step "turning the virtual desktop on" \
      fixed wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
    step "turning the crash dialog off" \
      fixed wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    step "copying Wine's fonts" cp "$WINE_FONT_FOLDER"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    while IFS=: read -r face replacement; do
      step "replacing the font $face" \
        fixed wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "$replacement" /f
    done <<EOF
$(wine_font_replacements)
EOF
    while read -r face; do
      step "linking the font $face" \
        fixed wine reg add "$WINE_FONT_LINK_KEY" /v "$face" /t REG_MULTI_SZ /d "$WINE_FONT_LINK" /f
    done <<EOF
$(wine_font_links)
EOF
    step "writing the registry" write_registry
    touch "$ready_marker"
  fi
  stage="starting the wineserver"
  # Exits with 2 when a server runs already; the next wine starts one anyway.
  fixed wineserver -p 2>/dev/null || true
  # Services and the desktop start here, away from any pipe of the command.
  step "starting Wine's services and desktop" fixed wine cmd /c exit
}
if $ours; then prepare_prefix 9>&-; fi

stage=""
status=0
"$@" 9>&- || status=$?
exit "$status"
