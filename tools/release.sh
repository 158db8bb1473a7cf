#!/bin/bash
# Builds the two release archives and checks them:
#
#   build/release/Pelmora-<version>-win32.zip
#       the shipped 32-bit programs (preset win32), the authoring reference,
#       the demo medium and SHA256SUMS, made by CPack (cmake/Release.cmake)
#   build/release/Pelmora-<version>-linux-x86_64.tar.gz
#       the authoring kit for Linux (tools/kit/README.txt): the native
#       checker (preset bench: optimised, no sanitizers), the x86_64 packer
#       for wine64 (preset win64), tools/make-medium.sh with its Python
#       code (lib/) and the shipped Pelmora.exe and QuellonInstaller.exe,
#       the preview with the x86_64 Pelmora.exe it runs under wine64
#       (preset win64), the authoring reference (docs/) and SHA256SUMS
#
# Prints each archive's path and size.
set -eu
cd "$(dirname "$0")/.."
tools/bootstrap.sh >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32
out=$PWD/build/release
rm -rf "$out"
cpack --config build/win32/CPackConfig.cmake -B "$out" >/dev/null
archive=$(find "$out" -maxdepth 1 -name 'Pelmora-*-win32.zip' -print -quit)
[ -n "$archive" ] || { echo "release: CPack made no archive in $out" >&2; exit 1; }
: "${TMPDIR:=/tmp}"
check=$(mktemp -d "$TMPDIR/release-check.XXXXXX")
trap 'rm -rf "$check"' EXIT
tests/release/check_release.sh "$archive" "$check" >/dev/null ||
  { tests/release/check_release.sh "$archive" "$check"; exit 1; }
echo "release: $archive ($(stat -c %s "$archive") bytes, $(unzip -Z1 "$archive" | grep -vc '/$') files)"

# The Linux kit. Its programs come from two more presets; only their
# targets are built.
echo "release: building the Linux kit's checker (preset bench), packer and preview's menu program (preset win64)"
for pair in bench:PelmoraCheck win64:QuellonPack win64:Pelmora; do
  preset=${pair%%:*}
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "${pair#*:}" >/dev/null
done
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/win32/CPackConfig.cmake)
kit_name=Pelmora-$version-linux-x86_64
kit=$out/$kit_name
mkdir -p "$kit/lib"
install -m 755 build/bench/programs/PelmoraCheck tools/make-medium.sh tools/kit/quellonpack "$kit/"
install -m 644 build/win32/programs/Pelmora.exe build/win32/launcher/QuellonInstaller.exe \
  build/win64/launcher/QuellonPack.exe tools/kit/README.txt "$kit/"
install -m 755 tools/lib/make_medium.py "$kit/lib/"
install -m 644 tools/lib/medium_output.py tools/lib/medium_sign.py tools/lib/medium_tree.py "$kit/lib/"
# The preview, laid out as in tools/ (its scripts find each other so), with
# the x86_64 menu program it runs in place of a build.
mkdir -p "$kit/wine" "$kit/x86_64"
install -m 755 tools/preview.sh tools/preview-all.sh "$kit/"
install -m 755 tools/lib/preview-shot.sh "$kit/lib/"
install -m 644 tools/lib/preview-lib.sh tools/lib/wine-fonts.sh "$kit/lib/"
install -m 755 tools/wine/with-wine-display.sh "$kit/wine/"
install -m 644 build/win64/programs/Pelmora.exe "$kit/x86_64/"
# The authoring reference, with the pictures and example media it shows.
mkdir -p "$kit/docs"
install -m 644 docs/authoring.md docs/launcher.md "$kit/docs/"
cp -R docs/images docs/examples "$kit/docs/"
# The builds keep their debugging information; the kit's programs need none.
strip "$kit/PelmoraCheck"
x86_64-w64-mingw32-strip "$kit/QuellonPack.exe" "$kit/x86_64/Pelmora.exe"
# Stripping rewrites the headers: the menu program's run-from-swap flags again.
python3 cmake/SwapRun.py "$kit/x86_64/Pelmora.exe"
(cd "$kit" && find . -type f -printf '%P\n' | sort | xargs sha256sum >"$out/kit-sums")
mv "$out/kit-sums" "$kit/SHA256SUMS"
tar -C "$out" --owner=0 --group=0 --sort=name -czf "$kit.tar.gz" "$kit_name"
rm -rf "$kit"
tests/release/check_linux_kit.sh "$kit.tar.gz" "$check" build/win32/demo-medium >/dev/null ||
  { tests/release/check_linux_kit.sh "$kit.tar.gz" "$check" build/win32/demo-medium; exit 1; }
echo "release: $kit.tar.gz ($(stat -c %s "$kit.tar.gz") bytes, $(tar -tzf "$kit.tar.gz" | grep -vc '/$') files)"
