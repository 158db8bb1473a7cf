#!/bin/sh
# Installs, idempotently and without prompts, everything the build and the
# tests need on a fresh Debian 12 machine. Safe to run again: packages and
# locales that are already there are skipped without touching apt at all.
set -eu

# The package list, one package a line ("#" starts a comment): every
# program that a README command, a test or a kit script calls comes from
# one of these, or from a package every Debian system has (priority
# "required"). tests/tools/packages_check.py reads this list and holds the
# scripts to it.
PACKAGES=$(sed -e 's/#.*//' <<'LIST'
# Building: the native, bench and native32 presets
cmake
ninja-build
g++
clang
libclang-rt-14-dev
googletest
libgtest-dev
libbenchmark-dev
g++-multilib
qemu-user-static

# Building: the Windows presets
g++-mingw-w64-x86-64
g++-mingw-w64-i686
binutils-mingw-w64-x86-64
binutils-mingw-w64-i686

# Running the Windows tests, the demo and the preview: Wine on a private
# X server, its fonts, screenshots and typed keys
wine
wine64
xvfb
xauth
x11-utils
imagemagick
fonts-wine
fonts-liberation
fonts-wqy-microhei
xdotool
locales

# The scripts themselves and their checks (git: the repository's own files)
git
python3
file
shfmt

# Making and signing a medium's image (tools/make-medium.sh and its tests),
# and drawing the checker's --graph dot output
xorriso
zip
unzip
osslsigncode
openssl
graphviz

# The guest of tools/test-shipped.sh
qemu-system-x86
debootstrap
e2fsprogs
LIST
)

# The locales the scripts and tests put in LC_ALL: en_US.UTF-8
# (tools/wine/with-wine-display.sh and the Wine tests), the languages of the
# string pool's tests under Wine (tests/lang) and those of the preview
# (tools/preview.sh). Wine takes its language from LC_ALL whether the locale
# exists or not, but every shell started with a missing one complains
# ("setlocale: LC_ALL: cannot change locale").
LOCALES="en_US.UTF-8 fr_CA pt_BR nl_NL de_DE fr_FR.UTF-8 de_DE.UTF-8 es_ES.UTF-8 it_IT.UTF-8 pt_PT.UTF-8"

SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "bootstrap: installing$missing"
  $SUDO apt-get update -qq
  # --no-install-recommends keeps wine32 (and the i386 architecture) out:
  # this machine cannot run 32-bit code, and we test the x86_64 build here.
  # The shipped 32-bit programs are tested in a guest under qemu with a
  # Wine of its own (tools/test-shipped.sh), which debootstrap builds.
  # shellcheck disable=SC2086  # one word per package
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
echo "bootstrap: all packages present"

# The name "locale -a" lists for a locale: the code set in lower case
# without dashes (en_US.UTF-8 is en_US.utf8).
listed_name() {
  case $1 in
    *.*) echo "${1%%.*}.$(echo "${1#*.}" | tr '[:upper:]' '[:lower:]' | tr -d '-')" ;;
    *) echo "$1" ;;
  esac
}

missing=""
for l in $LOCALES; do
  locale -a 2>/dev/null | grep -qxF "$(listed_name "$l")" || missing="$missing $l"
done
if [ -n "$missing" ]; then
  echo "bootstrap: generating locales$missing"
  for l in $missing; do
    # The line for it in /etc/locale.gen, as the system lists it: "fr_CA ISO-8859-1".
    line=$(awk -v name="$l" '$1 == name { print; exit }' /usr/share/i18n/SUPPORTED)
    [ -n "$line" ] || { echo "bootstrap: no such locale: $l" >&2; exit 1; }
    if grep -qx "# *$line" /etc/locale.gen; then
      $SUDO sed -i "s/^# *$line\$/$line/" /etc/locale.gen
    elif ! grep -qxF "$line" /etc/locale.gen; then
      echo "$line" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen >/dev/null
fi
echo "bootstrap: all locales present"
