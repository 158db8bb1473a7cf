#!/bin/bash
# Makes a medium folder into what goes on a disc or a USB stick, in one
# command: checked, with the shipped menu program and an autorun.inf, as a
# folder, a ZIP archive and an ISO image, optionally signed, and verified.
#
#   make-medium.sh MEDIUM_FOLDER OUT_DIR [--label LABEL] [--program-name NAME]
#                  [--sign CERT.p12 --password-file FILE] [--timestamp URL]
#
# The work is done by lib/make_medium.py beside it (python3, the standard
# library only); docs/authoring.md describes the steps and what it refuses.
exec python3 "$(dirname "$0")/lib/make_medium.py" "$@"
