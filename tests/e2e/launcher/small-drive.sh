#!/bin/sh
# Gives Wine a drive Q: backed by a tmpfs of the given size, runs the small
# temporary drive test against it, and takes the drive away again.
#   small-drive.sh <test program> <tmpfs size, e.g. 8m> <1 if at least 10,000,000 bytes are free, else 0>
# Needs root for the mount; exits 77 (skipped) without it.
set -u
test_program=$1 size=$2 enough=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../../tools/wine/wine-run.sh"
: "${WINEPREFIX:=${TMPDIR:-/tmp}/pelmora-wineprefix}"
export WINEPREFIX
[ -d "$WINEPREFIX/dosdevices" ] || "$wine_run" cmd /c exit >/dev/null 2>&1

mnt=$(mktemp -d "${TMPDIR:-/tmp}/quellon-small.XXXXXX")
if ! mount -t tmpfs -o "size=$size" tmpfs "$mnt" 2>/dev/null; then
  rmdir "$mnt"
  echo "skipped: cannot mount a tmpfs (needs root)"
  exit 77
fi
link="$WINEPREFIX/dosdevices/q:"
saved=""
if [ -e "$link" ] || [ -L "$link" ]; then
  saved="$link.quellon-saved.$$"
  mv "$link" "$saved"
fi
cleanup() {
  rm -f "$link"
  [ -n "$saved" ] && mv "$saved" "$link"
  umount "$mnt" && rmdir "$mnt"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
ln -s "$mnt" "$link"
echo "Q: is a tmpfs of $size: $(df -B1 --output=avail "$mnt" | tail -n 1) bytes free"
QUELLON_TEMP_DRIVE='Q:\' QUELLON_TEMP_DRIVE_ENOUGH=$enough "$wine_run" "$test_program" \
  --gtest_filter=SmallTempDrive.* 2>&1
