#!/bin/sh
# Prints what the setup launcher adds to the setup program it carries: the
# size of QuellonInstaller.exe minus the size of its payload (the "AppData"
# resource, built from the copy in QuellonInstaller.gen/AppData.bin).
# Fails when that overhead is over 16 KB (16384 bytes).
#   tools/measure/launcher-size.sh [build folder]   (default: build/win32)
set -u
cd "$(dirname "$0")/../.." || exit 1
build=${1:-build/win32}
limit=16384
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
if [ "$overhead" -gt "$limit" ]; then
  echo "the launcher adds more than 16 KB"
  exit 1
fi
