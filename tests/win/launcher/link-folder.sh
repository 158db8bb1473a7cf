#!/bin/sh
# Runs the launcher's Win32 tests that need a symbolic link on the way to
# its folder. Wine's CreateSymbolicLink makes none that its file functions
# follow, so the link is made here, on the Unix side: "link" to "real", in a
# folder named to the test by QUELLON_TEST_LINK_FOLDER. The helper named by
# QUELLON_TEST_REPOINT (a Unix path; the test runs it with /bin/sh, as Wine
# lets a Windows program start a Unix one) puts a program
# "qi-x\Installer.exe" into "other", points "link" at "other" and leaves
# the mark "ran". "dotlink" leads to "x.", whose twin is "x".
#   link-folder.sh <test program>
set -u
test_program=$1
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../../tools/wine/wine-run.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/quellon-links.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/real" "$dir/other"
ln -s real "$dir/link"
# A folder whose name ends in a dot, which only a link reaches (Windows
# paths lose the dot), and its twin without the dot.
mkdir "$dir/x." "$dir/x"
ln -s x. "$dir/dotlink"
# The helper the test starts to point the link at "other" while it runs.
cat >"$dir/repoint" <<END
#!/bin/sh
mkdir -p "$dir/other/qi-x"
printf planted >"$dir/other/qi-x/Installer.exe"
ln -sfn other "$dir/link"
touch "$dir/ran"
END
chmod +x "$dir/repoint"
win() { printf 'Z:%s' "$1" | tr / '\\'; }
QUELLON_TEST_LINK_FOLDER=$(win "$dir") QUELLON_TEST_REPOINT="$dir/repoint" "$wine_run" "$test_program" \
  --gtest_filter='Win32LauncherLinks*' 2>&1
