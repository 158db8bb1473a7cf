#!/bin/sh
# Prints what the setup launcher adds to the setup program it carries: the
# size of QuellonInstaller.exe minus the size of its payload (the "AppData"
# resource, built from the copy in QuellonInstaller.gen/AppData.bin).
# Fails when that overhead is over 14 KB (14336 bytes), or when a section
# of the launcher is both writable and executable.
#   tools/measure/launcher-size.sh [build folder]   (default: build/win32)
set -u
cd "$(dirname "$0")/../.." || exit 1
build=${1:-build/win32}
limit=14336
exe="$build/launcher/QuellonInstaller.exe"
payload="$build/launcher/QuellonInstaller.gen/AppData.bin"
for file in "$exe" "$payload"; do
  [ -f "$file" ] || { echo "missing: $file (build the launcher first)"; exit 1; }
done
exe_size=$(stat -c %s "$exe")
payload_size=$(stat -c %s "$payload")
overhead=$((exe_size - payload_size))
echo "QuellonInstaller.exe: $exe_size bytes, payload: $payload_size bytes"
echo "launcher overhead: $overhead bytes (limit $limit)"
status=0
if [ "$overhead" -gt "$limit" ]; then
  echo "the launcher adds more than 14 KB"
  status=1
fi
# Its own layout (launcher/QuellonInstaller.ld) puts constants and imports
# into the code's section: that section must stay read-only, and no
# section may be both writable and executable.
objdump=i686-w64-mingw32-objdump
command -v "$objdump" >/dev/null 2>&1 || objdump=objdump
if ! "$objdump" -h "$exe" | awk '
    /^ *[0-9]+ / { name = $2; next }
    name != "" { if ($0 ~ /CODE/ && $0 !~ /READONLY/) { print "writable code: section " name; bad = 1 } name = "" }
    END { exit bad }'; then
  status=1
fi
exit $status
