#!/bin/sh
# Builds the guest in which the shipped 32-bit programs are tested: Debian 12
# x86_64 with its own kernel, the i386 architecture, 32-bit Wine and Xvfb,
# as an ext4 disk image. It is made once and kept outside the repository;
# tools/test-shipped.sh boots it with every later run.
#
#   tools/guest/build-image.sh IMAGE_DIR
#
# The packages come from the Debian archive that apt on this machine uses
# (read from its sources at run time). The guest's init is
# tools/guest/guest-init. Needs root (debootstrap, chroot, mkfs.ext4 -d).
#
# IMAGE_DIR is emptied of what an earlier build left, so it must be a folder
# this script made: a new or empty one, which gets the marker file
# .pelmora-guest, or one that has it. Any other folder is refused as it is
# (PELMORA_GUEST_DIR=/ must not cost the machine its /root).
set -eu
[ $# = 1 ] || { echo "usage: build-image.sh IMAGE_DIR" >&2; exit 2; }
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/guest/guest-folder.sh
. "$here/guest-folder.sh"
claim_guest_folder "$dir" || exit 1
[ "$(id -u)" = 0 ] || { echo "build-image.sh: needs root (debootstrap and chroot)" >&2; exit 1; }

# The first Debian archive in apt's sources that carries bookworm, in either
# format (deb822 .sources files or one-line .list files).
host_mirror() {
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uris = ""; suites = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
          if ($i ~ /^Suites:/) { suites = $i }
        }
        if (suites ~ /(^|[ \t])bookworm([ \t]|$)/ && uris != "") { split(uris, u, /[ \t]+/); print u[1]; exit }
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { if ($(i + 1) == "bookworm") print $i; break } }' "$f"
  done
}
mirror=$(host_mirror | head -n 1)
[ -n "$mirror" ] || { echo "build-image.sh: no Debian bookworm archive in apt's sources" >&2; exit 1; }

root=$dir/root
log=$dir/build.log
# The chroot's /proc is the one mount; it goes whichever way the script
# ends: done, failed, or stopped with Ctrl-C or kill (sh runs no EXIT trap
# on a signal by itself, hence the traps on INT and TERM).
cleanup() {
  if mountpoint -q "$root/proc" 2>/dev/null; then
    umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
  fi
}
# The message goes to the script's own standard error, kept as fd 3: sh
# runs a trap with the redirections of the step it interrupted, whose
# output goes to the log.
exec 3>&2
trap cleanup EXIT
trap 'cleanup; trap - EXIT; echo "build-image.sh: stopped" >&3; exit 130' INT
trap 'cleanup; trap - EXIT; echo "build-image.sh: stopped" >&3; exit 143' TERM
cleanup
rm -rf "$root" "$dir/disk.img.new"

step() {
  echo "build-image.sh: $1 ($(date -u +%H:%M:%S))"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "build-image.sh: failed: $*; last lines of $log:" >&2
    tail -n 20 "$log" | sed 's/^/  | /' >&2
    exit 1
  fi
}
: >"$log"

# The kernel and its initramfs tools go in with the base system, so that the
# image's /boot has a kernel and an initrd that find an ext4 root on virtio.
step "debootstrap from the host's archive" debootstrap --variant=minbase \
  --include=linux-image-amd64,initramfs-tools,kmod,util-linux,procps,ca-certificates \
  bookworm "$root" "$mirror"

mount -t proc proc "$root/proc"
# No daemon starts in the chroot while packages install (invoke-rc.d asks
# policy-rc.d first; 101: action forbidden); the guest has no init system
# that would start them anyway.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
step "adding the i386 architecture" in_root dpkg --add-architecture i386
step "apt-get update" in_root apt-get update -qq
# wine32 runs the 32-bit programs; wine64 only completes Debian's wine
# package. The X server, fonts and locale as on the test machine; cmake for
# ctest, which runs the tests as on the host. What the tests' scripts call
# besides: ImageMagick (import, convert, identify: the preview's screenshots
# and their checks), python3 (the preview's start at a chosen action),
# x11-utils (xdpyinfo), unzip and file (the release archive's check).
step "installing Wine, Xvfb, fonts and the tests' tools" in_root apt-get install -y -qq --no-install-recommends \
  wine wine32:i386 wine64 xvfb xauth fonts-wine fonts-liberation locales cmake \
  imagemagick python3 x11-utils unzip file
echo "en_US.UTF-8 UTF-8" >"$root/etc/locale.gen"
step "generating en_US.UTF-8" in_root locale-gen
step "cleaning apt's cache" in_root apt-get clean
rm -rf "$root"/var/lib/apt/lists/*

install -m 755 "$here/guest-init" "$root/sbin/pelmora-guest-init"
echo guest >"$root/etc/hostname"
rm -f "$root/usr/sbin/policy-rc.d"
cleanup

# The image: the tree plus room for a Wine prefix and the tests' files.
size_mb=$(( $(du -sm "$root" | cut -f1) + 2048 ))
step "making the ext4 image (${size_mb} MB)" mkfs.ext4 -q -L pelmora-guest -d "$root" "$dir/disk.img.new" "${size_mb}M"
# The one kernel debootstrap installed, and its initrd (not the backups
# that update-initramfs may leave beside it).
kernel=$(cd "$root/boot" && ls vmlinuz-* | head -n 1)
cp "$root/boot/$kernel" "$dir/vmlinuz"
cp "$root/boot/initrd.img-${kernel#vmlinuz-}" "$dir/initrd.img"
rm -rf "$root"
mv "$dir/disk.img.new" "$dir/disk.img"
echo "build-image.sh: done: $dir/disk.img"
