#!/bin/sh
# The guest's scripts where they act without a guest (run by
# tools/test-shipped.sh, also with --build-only):
# - the image build works only in a folder of its own: a missing or empty
#   folder is taken and marked, a marked one is taken again, anything else
#   (a folder like / with other things in it, a file) is refused untouched;
# - the paths of the boot, with spaces, commas, double quotes and percent
#   signs, reach qemu's option strings with their commas doubled and come
#   out of the guest's init as they went in.
#
#   guest_scripts_test.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/guest-scripts-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

. "$root/tools/guest/guest-folder.sh"

# The folder guard: case | how to make the folder | expected result.
# shellcheck disable=SC2317  # the makers are called by name from the table
make_foreign_root() { mkdir -p "$1/root" "$1/etc" && echo keep >"$1/root/.profile"; }
make_file() { echo keep >"$1"; }
make_marked() { mkdir -p "$1/root" && : >"$1/$GUEST_FOLDER_MARKER" && echo old >"$1/disk.img"; }
make_empty() { mkdir -p "$1"; }
make_nothing() { :; }
while read -r name make want; do
  dir="$scratch/$name"
  "$make" "$dir"
  before=$(find "$dir" 2>/dev/null | sort)
  if claim_guest_folder "$dir" 2>"$scratch/err"; then got=taken; else got=refused; fi
  [ "$got" = "$want" ] || fail "$name: $got, expected $want ($(cat "$scratch/err"))"
  case $want in
    taken) [ -f "$dir/$GUEST_FOLDER_MARKER" ] || fail "$name: taken but not marked" ;;
    refused)
      [ -s "$scratch/err" ] || fail "$name: refused without a message"
      after=$(find "$dir" 2>/dev/null | sort)
      [ "$before" = "$after" ] || fail "$name: refused, but changed" ;;
  esac
done <<'CASES'
like-the-root-folder make_foreign_root refused
a-file make_file refused
marked make_marked taken
empty make_empty taken
missing/deeper make_nothing taken
CASES

# The image build itself refuses a foreign folder before it does anything
# (before it asks for root, so this holds for any user).
make_foreign_root "$scratch/foreign"
if sh "$root/tools/guest/build-image.sh" "$scratch/foreign" >"$scratch/out" 2>&1; then
  fail "build-image.sh took a foreign folder"
fi
grep -q "refusing" "$scratch/out" || fail "build-image.sh did not say why: $(cat "$scratch/out")"
[ -f "$scratch/foreign/root/.profile" ] && [ ! -e "$scratch/foreign/build.log" ] ||
  fail "build-image.sh touched the foreign folder"

# The boot's paths: qemu's command and the command line the guest reads.
odd='/srv/a b,c/x%20y"z'
sh "$root/tools/guest/boot.sh" --dry-run "$odd/guest" "$odd" "$odd/build/win32-e2e" snapshot tools/guest/run-tests.sh \
  "$odd" "$odd/build/win32-e2e/guest-results" >"$scratch/argv" || fail "boot.sh --dry-run failed"
after_option() { sed -n "/^$1\$/{n;p;}" "$scratch/argv"; }
while read -r option want; do
  found=false
  for got in $(after_option "$option" | tr ' ' '\001'); do
    [ "$(echo "$got" | tr '\001' ' ')" = "$want" ] && found=true
  done
  $found || fail "$option: expected $want, got: $(after_option "$option" | tr '\n' '|')"
done <<'QEMU'
-kernel /srv/a b,c/x%20y"z/guest/vmlinuz
-drive file=/srv/a b,,c/x%20y"z/guest/disk.img,format=raw,if=virtio,snapshot=on
-virtfs local,path=/srv/a b,,c/x%20y"z,mount_tag=repo,security_model=none,readonly=on,id=repo
-virtfs local,path=/srv/a b,,c/x%20y"z/build/win32-e2e,mount_tag=rw,security_model=none,id=rw
QEMU
after_option -append | tr ' ' '\n' >"$scratch/cmdline"
sh "$root/tools/guest/guest-init" --parse "$scratch/cmdline" >"$scratch/parsed"
cat >"$scratch/expected" <<EXPECTED
share=$odd
rw=$odd/build/win32-e2e
run=$odd/tools/guest/run-tests.sh
arg=$odd
arg=$odd/build/win32-e2e/guest-results
EXPECTED
cmp -s "$scratch/expected" "$scratch/parsed" || fail "the guest read other paths: $(diff "$scratch/expected" "$scratch/parsed" | tr '\n' '|')"
# A line break cannot go on the kernel's command line: refused, not mangled.
if sh "$root/tools/guest/boot.sh" --dry-run /g /r /r/b snapshot s "$(printf 'a\nb')" >/dev/null 2>&1; then
  fail "boot.sh passed on an argument with a line break"
fi

[ "$failures" = 0 ] && echo "guest_scripts_test.sh: PASSED"
exit $((failures > 0))
