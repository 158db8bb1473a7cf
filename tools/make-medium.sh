#!/bin/bash
# Makes a medium folder into what goes on a disc or a USB stick, in one
# command: checked, with the shipped menu program and an autorun.inf, as a
# folder, a ZIP archive and an ISO image, optionally signed, and verified.
#
#   tools/make-medium.sh MEDIUM_FOLDER OUT_DIR [--label LABEL]
#                        [--sign CERT.p12 --password-file FILE] [--timestamp URL]
#
#   --label          the volume label of the image and the name of what is
#                    written: 1 to 16 letters, digits, "_" or "-" (the longest
#                    label Windows shows for a CD); default: the folder's name
#   --sign           sign the menu program and every setup launcher on the
#                    medium with this PKCS#12 certificate and key
#   --password-file  the file whose first line is the certificate's password
#   --timestamp      an RFC 3161 time-stamp server; without it nothing is sent
#                    anywhere and the signatures hold until the certificate
#                    expires
#
# Steps, one line each:
#  1. The checker reads the medium's script (Pelmora.ini, or its only .ini
#     file); warnings are printed, an error stops everything.
#  2. OUT_DIR/LABEL/ gets a copy of the folder (symbolic links followed),
#     the shipped 32-bit Pelmora.exe under the script's name (Start.ini gets
#     Start.exe; a program of that name in the folder is replaced), and an
#     autorun.inf naming the program, its icon and the label unless the
#     folder has its own. The medium folder itself is never changed.
#  3. With --sign: that program and every launcher (a Windows program
#     carrying the launcher's mark and payload, tools/lib/pe_files.py) are
#     signed with osslsigncode; programs that are signed already are left
#     as they are.
#  4. OUT_DIR/LABEL.zip (the medium's files at its top) and OUT_DIR/LABEL.iso
#     (ISO 9660 with Joliet, the names Windows reads, and Rock Ridge; volume
#     label LABEL), made with xorriso.
#  5. Verification: the image's Joliet names and the archive's names are
#     compared with the folder's, the image's content byte for byte, and the
#     archive's checksums are tested.
#  6. OUT_DIR/SHA256SUMS: the image, the archive and every file of the
#     folder (and those of other labels made into OUT_DIR before), for
#     "cd OUT_DIR && sha256sum -c SHA256SUMS".
#
# The programs it needs: in the repository it builds the shipped Pelmora.exe
# (preset win32) and the checker (preset native) on first use; in the Linux
# authoring kit they lie beside it. PELMORA_EXE and PELMORA_CHECK name others.
# Exit codes: 0 done, 1 a step failed (the checker found errors, a tool
# failed, the verification found a difference), 2 wrong arguments.
set -eu
here=$(cd "$(dirname "$0")" && pwd)

say() { echo "make-medium: $*"; }
fail() {
  echo "make-medium: $*" >&2
  exit 1
}
usage() {
  echo "usage: make-medium.sh MEDIUM_FOLDER OUT_DIR [--label LABEL]" >&2
  echo "       [--sign CERT.p12 --password-file FILE] [--timestamp URL]" >&2
  exit 2
}
# "1.2 MB" for a byte count, as the progress lines show sizes.
size_of() { numfmt --to=si --suffix=B --format='%.1f' "$1" | sed 's/\([0-9]\)\([A-Za-z]\)/\1 \2/'; }
tree_bytes() { find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
tree_files() { find "$1" -type f | wc -l; }

medium="" out="" label="" cert="" password_file="" timestamp=""
while [ $# -gt 0 ]; do
  case $1 in
    --label) [ $# -ge 2 ] || usage; label=$2; shift 2 ;;
    --sign) [ $# -ge 2 ] || usage; cert=$2; shift 2 ;;
    --password-file) [ $# -ge 2 ] || usage; password_file=$2; shift 2 ;;
    --timestamp) [ $# -ge 2 ] || usage; timestamp=$2; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "make-medium: unknown option $1" >&2; usage ;;
    *)
      if [ -z "$medium" ]; then medium=$1
      elif [ -z "$out" ]; then out=$1
      else usage
      fi
      shift ;;
  esac
done
{ [ -n "$medium" ] && [ -n "$out" ]; } || usage
[ -d "$medium" ] || { echo "make-medium: no such folder: $medium" >&2; exit 2; }
medium=$(cd "$medium" && pwd)
if [ -z "$label" ]; then
  label=$(basename "$medium" | tr -c 'A-Za-z0-9_\n-' '_' | cut -c 1-16)
fi
if ! [[ $label =~ ^[A-Za-z0-9_-]{1,16}$ ]]; then
  echo "make-medium: the label must be 1 to 16 letters, digits, _ or -, not \"$label\"" >&2
  exit 2
fi
if [ -n "$cert" ] || [ -n "$password_file" ]; then
  { [ -n "$cert" ] && [ -n "$password_file" ]; } || { echo "make-medium: --sign and --password-file go together" >&2; exit 2; }
  [ -f "$cert" ] || { echo "make-medium: no such certificate: $cert" >&2; exit 2; }
  [ -f "$password_file" ] || { echo "make-medium: no such password file: $password_file" >&2; exit 2; }
elif [ -n "$timestamp" ]; then
  echo "make-medium: --timestamp needs --sign" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
case "$out/" in
  "$medium"/*) echo "make-medium: OUT_DIR lies inside the medium folder; choose one outside it" >&2; exit 2 ;;
esac

needed="xorriso zip unzip python3"
[ -z "$cert" ] || needed="$needed osslsigncode"
for tool in $needed; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian: apt-get install $tool; in the repository tools/bootstrap.sh installs it)"
done

# The script's name: Pelmora.ini in any letter case, or the folder's only
# .ini file. The menu program reads the script of its own name.
ini=$(find "$medium" -maxdepth 1 -type f -iname 'pelmora.ini' -printf '%f\n' | head -n 1)
if [ -z "$ini" ]; then
  ini=$(find "$medium" -maxdepth 1 -type f -iname '*.ini' -printf '%f\n')
  [ -n "$ini" ] || fail "no script (.ini file) in $medium"
  [ "$(echo "$ini" | wc -l)" = 1 ] || fail "several .ini files in $medium and none is Pelmora.ini"
fi
program="${ini%.*}.exe"

log=$(mktemp "${TMPDIR:-/tmp}/make-medium.XXXXXX")
trap 'rm -f "$log"' EXIT
# Runs a command with its output in the log; on failure shows the log.
quietly() {
  "$@" >"$log" 2>&1 && return 0
  local status=$?
  echo "make-medium: failed (exit code $status): $*" >&2
  tail -n 30 "$log" | sed 's/^/  | /' >&2
  exit 1
}

# The programs: given, beside this script (the Linux authoring kit), or
# built in the repository.
build() {
  local preset=$1 target=$2 what=$3 file=$4
  if [ -f "$file" ]; then
    say "bringing $what up to date (cmake --build --preset $preset --target $target)"
  else
    say "building $what (cmake preset $preset, target $target): the first build takes some minutes"
  fi
  cd "$here/.."
  [ -f "build/$preset/CMakeCache.txt" ] || quietly cmake --preset "$preset"
  quietly cmake --build --preset "$preset" --target "$target"
  cd "$OLDPWD"
}
menu_exe=${PELMORA_EXE:-}
checker=${PELMORA_CHECK:-}
if [ -z "$menu_exe" ] && [ -f "$here/Pelmora.exe" ]; then menu_exe=$here/Pelmora.exe; fi
if [ -z "$checker" ] && [ -x "$here/PelmoraCheck" ]; then checker=$here/PelmoraCheck; fi
if [ -z "$menu_exe" ] || [ -z "$checker" ]; then
  [ -f "$here/../CMakePresets.json" ] ||
    fail "no Pelmora.exe or PelmoraCheck beside this script; name them with PELMORA_EXE and PELMORA_CHECK"
  if [ -z "$menu_exe" ]; then
    menu_exe=$here/../build/win32/programs/Pelmora.exe
    build win32 Pelmora "the shipped 32-bit menu program" "$menu_exe"
  fi
  if [ -z "$checker" ]; then
    checker=$here/../build/native/programs/PelmoraCheck
    build native PelmoraCheck "the checker" "$checker"
  fi
fi
[ -f "$menu_exe" ] || fail "no menu program at $menu_exe"
[ -x "$checker" ] || fail "no checker at $checker"

# 1. The check.
status=0
"$checker" "$medium/$ini" >"$log" 2>&1 || status=$?
findings=$(grep -c ': \(error\|warning\): ' "$log" || true)
case $status in
  0) say "checked $ini: clean" ;;
  1)
    say "checked $ini: warnings only ($findings findings)"
    sed 's/^/  /' "$log"
    ;;
  *)
    sed 's/^/  /' "$log" >&2
    fail "checked $ini: errors (exit code $status); nothing written"
    ;;
esac

# 2. The folder. What this script wrote before (the labels listed in
# OUT_DIR/.make-medium, written before anything else) is replaced; anything
# else of that name is left alone.
disc=$out/$label
if [ -e "$disc" ] || [ -e "$out/$label.iso" ] || [ -e "$out/$label.zip" ]; then
  grep -qxF "$label" "$out/.make-medium" 2>/dev/null ||
    fail "$disc, $label.iso or $label.zip is there already and was not made by make-medium.sh: remove it or choose another OUT_DIR or --label"
  rm -rf "${disc:?}" "$out/$label.iso" "$out/$label.zip"
fi
if [ -e "$out/SHA256SUMS" ] && [ ! -f "$out/.make-medium" ]; then
  fail "$out/SHA256SUMS is there already and was not made by make-medium.sh: choose another OUT_DIR"
fi
grep -qxF "$label" "$out/.make-medium" 2>/dev/null || echo "$label" >>"$out/.make-medium"
mkdir -p "$disc"
quietly cp -rL "$medium/." "$disc/"
chmod -R u+w "$disc"
# Windows sees names without regard to letter case: of two that differ only
# in it, a user would find one.
clashes=$(cd "$disc" && find . -mindepth 1 -printf '%P\n' | sort | awk '{ k = tolower($0); if (k in seen) print seen[k] " and " $0; else seen[k] = $0 }')
[ -z "$clashes" ] || fail "names that differ only in letter case, which Windows takes for one: $clashes"
own_exe=$(find "$disc" -maxdepth 1 -type f -iname "$program" -printf '%f\n' | head -n 1)
[ -z "$own_exe" ] || rm -f "$disc/$own_exe"
cp "$menu_exe" "$disc/$program"
notes="$program $(size_of "$(stat -c %s "$disc/$program")")"
[ -z "$own_exe" ] || notes="$notes, in place of the folder's own"
if [ -n "$(find "$disc" -maxdepth 1 -iname 'autorun.inf' -print -quit)" ]; then
  notes="$notes; the folder's own autorun.inf"
else
  # The icon is the program's own (its first icon resource); CR LF as
  # Windows writes the file.
  printf '[autorun]\r\nopen=%s\r\nicon=%s,0\r\nlabel=%s\r\n' "$program" "$program" "$label" >"$disc/autorun.inf"
  notes="$notes; autorun.inf written"
fi
say "folder $disc: $(tree_files "$disc") files, $(size_of "$(tree_bytes "$disc")") ($notes)"

# 3. Signing.
if [ -n "$cert" ]; then
  mapfile -t launchers < <(find "$disc" -type f -print0 | xargs -0 -r python3 "$here/lib/pe_files.py" launchers | sort)
  signed=0 kept=""
  for file in "$disc/$program" "${launchers[@]}"; do
    if [ -n "$(python3 "$here/lib/pe_files.py" signed "$file")" ]; then
      kept="$kept ${file#"$disc"/}"
      continue
    fi
    options=(-pkcs12 "$cert" -readpass "$password_file" -h sha256 -n "$label")
    [ -z "$timestamp" ] || options+=(-ts "$timestamp")
    quietly osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed"
    mv "$file.signed" "$file"
    signed=$((signed + 1))
  done
  case ${#launchers[@]} in
    0) line="signed $program (no launcher on the medium)" ;;
    1) line="signed $program and 1 launcher (${launchers[0]#"$disc"/})" ;;
    *) line="signed $program and ${#launchers[@]} launchers" ;;
  esac
  [ "$signed" = $((${#launchers[@]} + 1)) ] || line="$line: $signed programs signed"
  [ -z "$kept" ] || line="$line; signed already, left as they were:$kept"
  [ -n "$timestamp" ] && line="$line, time-stamped by $timestamp" || line="$line, without a time stamp"
  say "$line"
fi

# 4. The archive and the image. Each line is printed before the step, so a
# long one never looks hung.
say "writing $label.zip from $(tree_files "$disc") files ..."
(cd "$disc" && quietly zip -r -X -q "$out/$label.zip" .)
say "  $out/$label.zip: $(size_of "$(stat -c %s "$out/$label.zip")")"
say "writing $label.iso (ISO 9660, Joliet, Rock Ridge; volume label $label) ..."
quietly xorriso -as mkisofs -r -J -joliet-long -iso-level 3 -V "$label" -o "$out/$label.iso" "$disc"
iso_bytes=$(stat -c %s "$out/$label.iso")
fits="fits a 650 MB CD-R"
if [ "$iso_bytes" -gt 4700000000 ]; then fits="larger than a single-layer DVD (4.7 GB)"
elif [ "$iso_bytes" -gt 737280000 ]; then fits="needs a DVD (larger than a 700 MB CD-R)"
elif [ "$iso_bytes" -gt 681574400 ]; then fits="fits a 700 MB CD-R"
fi
say "  $out/$label.iso: $(size_of "$iso_bytes") ($fits)"

# 5. Verification.
say "verifying the image and the archive against the folder ..."
folder_names=$(cd "$disc" && find . -type f -printf '%P\n' | sort)
# xorriso quotes every name and writes a quote inside one as '"'"'.
unquote() { sed -e "s/^'//" -e "s/'\$//" -e "s/'\"'\"'/'/g" -e 's|^/||'; }
joliet_names=$(xorriso -read_fs norock -indev "$out/$label.iso" -find / -type f 2>/dev/null | unquote | sort)
if [ "$joliet_names" != "$folder_names" ]; then
  echo "make-medium: the image's Joliet names (what Windows shows) differ from the folder's:" >&2
  diff <(echo "$folder_names") <(echo "$joliet_names") | grep '^[<>]' | sed 's/^</  folder:/; s/^>/  image: /' >&2
  fail "verification failed (a name too long for Joliet, 103 characters at most?)"
fi
# Ownership, permissions and times differ on purpose (the image has
# read-only files of no owner); names and contents must not.
xorriso -indev "$out/$label.iso" -compare_r "$disc" / >"$log" 2>&1 || true
differences=$(grep "^[-d?] '" "$log" | grep -v ': st_[a-z]*time :\|: st_mode \|: st_[ug]id ' || true)
if [ -n "$differences" ]; then
  sed 's/^/  /' <<<"$differences" >&2
  fail "verification failed: the image differs from the folder"
fi
zip_names=$(unzip -Z1 "$out/$label.zip" | grep -v '/$' | sort)
if [ "$zip_names" != "$folder_names" ]; then
  diff <(echo "$folder_names") <(echo "$zip_names") | grep '^[<>]' | sed 's/^</  folder:/; s/^>/  archive:/' >&2
  fail "verification failed: the archive's names differ from the folder's"
fi
quietly unzip -tq "$out/$label.zip"
say "  $(echo "$folder_names" | wc -l) files each: names and contents as in the folder"

# 6. The checksums. Lines of other labels made into the same OUT_DIR stay.
(cd "$out" && {
  [ ! -f SHA256SUMS ] || awk -v l="$label" '{ p = substr($0, 67) } p != l ".iso" && p != l ".zip" && index(p, l "/") != 1' SHA256SUMS
  sha256sum "$label.iso" "$label.zip"
  find "$label" -type f -print0 | sort -z | xargs -0 sha256sum
} >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
say "$out/SHA256SUMS: $(grep -c . "$out/SHA256SUMS") files (cd $out && sha256sum -c SHA256SUMS)"
