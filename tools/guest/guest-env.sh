# The environment of the tests inside the guest, sourced by its scripts:
# a 32-bit Wine prefix on the guest's disk (kept in the image by
# prepare-prefix.sh; each run works on a throw-away copy of the disk).
export TMPDIR=/var/lib/pelmora-tests
export WINEARCH=win32
export LC_ALL=en_US.UTF-8
mkdir -p "$TMPDIR"
