#!/bin/sh
# Installs, idempotently and without prompts, everything the build and the
# tests need on a fresh Debian 12 machine. Safe to run again: packages that
# are already there are skipped without touching apt at all.
set -eu

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev python3
g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
wine wine64 xvfb xauth x11-utils imagemagick fonts-wine fonts-liberation xdotool file"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "bootstrap: installing$missing"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # --no-install-recommends keeps wine32 (and the i386 architecture) out:
  # this machine cannot run 32-bit code, and we test the x86_64 build.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
echo "bootstrap: all packages present"
