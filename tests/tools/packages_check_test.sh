#!/bin/bash
# The package check catches a program whose package leaves bootstrap's
# list: each row deletes one package from the list (--without) and expects
# the check to fail naming the program and a file that calls it; a small
# repository whose script calls a program no package has fails too, and the
# real repository passes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check=$here/packages_check.py
root=$(cd "$here/../.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$check" "$root" 2>&1) || fail "the repository itself: expected a pass, got: $out"

# package removed | program | a file that calls it
rows=(
  "xorriso|xorriso|tests/medium/image_test.sh"
  "osslsigncode|osslsigncode|tests/medium/sign_test.sh"
  "graphviz|dot|README.md"
  "imagemagick|import|tools/lib/preview-shot.sh"
  "wine|wineboot|tools/"
  "xdotool|xdotool|tools/demo.sh"
  "unzip|unzip|tests/"
  "zip|zip|tools/lib/medium_output.py"
)
for row in "${rows[@]}"; do
  IFS='|' read -r package program caller <<<"$row"
  if out=$("$check" --without "$package" "$root" 2>&1); then
    fail "without $package: the check passed"
  elif ! grep -q "^packages_check: $program (called by [^)]*$caller" <<<"$out"; then
    fail "without $package: expected $program called by $caller, got: $out"
  fi
done

# A program that nothing installs, in a repository of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
sed -n '1,/^LIST$/p' "$root/tools/bootstrap.sh" >"$work/tools/bootstrap.sh"
echo ')' >>"$work/tools/bootstrap.sh"
# shellcheck disable=SC2016  # the script's own $1
printf '#!/bin/sh\nset -eu\nfrobnicate-medium --all "$1"\n' >"$work/tools/make.sh"
git -C "$work" init -q && git -C "$work" add -A
if out=$("$check" "$work" 2>&1); then
  fail "a program of no package: the check passed"
elif ! grep -q "^packages_check: frobnicate-medium (called by tools/make.sh:3): no package of the list provides it" <<<"$out"; then
  fail "a program of no package: got: $out"
fi

[ "$failures" = 0 ] && echo "packages_check_test: ${#rows[@]} packages and a program of none, each caught"
exit $((failures > 0))
