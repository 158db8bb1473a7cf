# shellcheck shell=sh
# Sourced by tools/guest/build-image.sh (and its test): the guard on the
# folder that holds the guest's disk. The build empties that folder of an
# earlier build's files, so it works only in a folder of its own.

GUEST_FOLDER_MARKER=.pelmora-guest

# Makes DIR the guest's folder, or refuses it: a missing or empty folder is
# made and marked; a marked one is taken as it is; anything else (a file, a
# folder with other things in it and no marker) is refused with a message,
# untouched. Returns 0 when DIR may be used.
#   claim_guest_folder DIR
claim_guest_folder() {
  if [ -f "$1/$GUEST_FOLDER_MARKER" ]; then
    return 0
  fi
  if [ -e "$1" ] && [ ! -d "$1" ]; then
    echo "build-image.sh: $1 is not a folder" >&2
    return 1
  fi
  if [ -d "$1" ] && [ -n "$(ls -A "$1")" ]; then
    echo "build-image.sh: refusing $1: it holds other files and is not a guest folder (no $GUEST_FOLDER_MARKER in it);" \
      "name a new or empty folder in PELMORA_GUEST_DIR" >&2
    return 1
  fi
  mkdir -p "$1" && echo "the guest's disk of tools/test-shipped.sh; built by tools/guest/build-image.sh" >"$1/$GUEST_FOLDER_MARKER"
}
