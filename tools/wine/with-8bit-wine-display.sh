#!/bin/sh
# Runs a command like tools/wine/with-wine-display.sh, but on an 8-bit screen (256
# colours with a palette), for the code paths of 256-colour displays. Wine
# draws badly at this depth: use it for behaviour, never for screenshots.
# The prefix is a separate one beside the usual, because a prefix's
# wineserver stays tied to the first display it served.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
WINEPREFIX="${WINEPREFIX%-8bpp}-8bpp"
XVFB_SCREEN=1024x768x8
export WINEPREFIX XVFB_SCREEN
exec "$(dirname "$0")/with-wine-display.sh" "$@"
