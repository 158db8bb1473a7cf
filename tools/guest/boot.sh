#!/bin/sh
# Boots the guest of tools/test-shipped.sh once: qemu-system-x86_64 with the
# cached kernel and disk, the repository shared read-only and one folder of
# it (the test build) writable, running SCRIPT with its arguments in the
# guest (tools/guest/guest-init), until the guest powers off.
#
#   boot.sh [--dry-run] GUEST_DIR REPOSITORY WRITABLE DISK_MODE SCRIPT [ARGUMENT...]
#
# DISK_MODE "snapshot" leaves the cached disk as it is; "keep" writes to it.
# SCRIPT is relative to REPOSITORY; WRITABLE is a folder inside it.
# --dry-run prints qemu's command, one argument a line, and runs nothing.
# PELMORA_GUEST_CPUS (default 2) and PELMORA_GUEST_MEMORY (MB, default 3072)
# size the guest.
#
# The processor has no SMAP: qemu 7.2's emulation checks the stack reads of
# a 32-bit program's iret as the kernel's, so with SMAP the guest's kernel
# oopses on the iret with which Wine returns from its exception handling
# ("supervisor read access in user mode", in wineboot.exe).
set -eu
dry=false
if [ "${1:-}" = --dry-run ]; then
  dry=true
  shift
fi
[ $# -ge 5 ] || { echo "usage: boot.sh [--dry-run] GUEST_DIR REPOSITORY WRITABLE DISK_MODE SCRIPT [ARGUMENT...]" >&2; exit 2; }
dir=$1 repo=$2 writable=$3 mode=$4 script=$5
shift 5
case $mode in
  snapshot) snapshot=",snapshot=on" ;;
  keep) snapshot="" ;;
  *) echo "boot.sh: DISK_MODE is snapshot or keep, not $mode" >&2; exit 2 ;;
esac

tab=$(printf '\t')
nl='
'
# A value of qemu's option strings (-drive, -virtfs) ends at a comma; a
# comma inside it is written twice.
qemu_value() { printf '%s' "$1" | sed 's/,/,,/g'; }
# A value on the kernel's command line ends at a space, and guest-init
# splits the arguments at commas: those, the double quote and the percent
# sign itself are written as %20, %2C, %22, %25 (guest-init decodes them).
kernel_value() {
  case $1 in
    *"$tab"* | *"$nl"*) echo "boot.sh: a tab or a line break cannot be passed to the guest: $1" >&2; exit 2 ;;
  esac
  printf '%s' "$1" | sed 's/%/%25/g; s/ /%20/g; s/,/%2C/g; s/"/%22/g'
}

args=""
for arg in "$@"; do
  value=$(kernel_value "$arg")
  args="$args${args:+,}$value"
done
share=$(kernel_value "$repo")
rw=$(kernel_value "$writable")
run=$(kernel_value "$repo/$script")
set -- -machine pc -accel tcg,thread=multi -cpu max,-smap -smp "${PELMORA_GUEST_CPUS:-2}" \
  -m "${PELMORA_GUEST_MEMORY:-3072}" -nographic -no-reboot -nic none \
  -kernel "$dir/vmlinuz" -initrd "$dir/initrd.img" \
  -append "console=ttyS0 root=/dev/vda rw init=/sbin/pelmora-guest-init quiet pelmora_share=$share pelmora_rw=$rw pelmora_run=$run pelmora_args=$args" \
  -drive "file=$(qemu_value "$dir/disk.img"),format=raw,if=virtio$snapshot" \
  -virtfs "local,path=$(qemu_value "$repo"),mount_tag=repo,security_model=none,readonly=on,id=repo" \
  -virtfs "local,path=$(qemu_value "$writable"),mount_tag=rw,security_model=none,id=rw"
if $dry; then
  printf '%s\n' qemu-system-x86_64 "$@"
  exit 0
fi
exec qemu-system-x86_64 "$@"
