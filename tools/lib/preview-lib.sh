# shellcheck shell=bash disable=SC2034,SC2154  # sourced; its variables are used by the sourcing scripts
# Shared by tools/preview.sh and tools/preview-all.sh (sourced, not run).

PREVIEW_LANGUAGES="english french german spanish italian portuguese"

# The LC_ALL value that makes Wine report the language to the program
# (GetUserDefaultLangID); no Linux locale needs to be installed for it.
preview_locale() {
  case $1 in
    english) echo en_US.UTF-8 ;;
    french) echo fr_FR.UTF-8 ;;
    german) echo de_DE.UTF-8 ;;
    spanish) echo es_ES.UTF-8 ;;
    italian) echo it_IT.UTF-8 ;;
    portuguese) echo pt_PT.UTF-8 ;;
    *) return 1 ;;
  esac
}

preview_fail() {
  echo "preview: $*" >&2
  exit 2
}

# The configuration file's name in the medium folder: Pelmora.ini, or the
# only .ini file there. The menu program must carry the same name.
preview_ini_name() {
  local medium=$1
  if [ -f "$medium/Pelmora.ini" ]; then
    echo Pelmora.ini
    return
  fi
  local found
  found=$(find "$medium" -maxdepth 1 -type f -iname '*.ini' -printf '%f\n')
  [ -n "$found" ] || preview_fail "no configuration file (.ini) in $medium"
  [ "$(echo "$found" | wc -l)" = 1 ] || preview_fail "several .ini files in $medium and none is Pelmora.ini"
  echo "$found"
}

# Copies the medium into WORK and puts the menu program beside its
# configuration file; prints the program's file name.
#   preview_prepare MEDIUM WORK EXE_OR_EMPTY OWN(true|false)
preview_prepare() {
  local medium=$1 work=$2 exe=$3 own=$4
  local ini program
  ini=$(preview_ini_name "$medium")
  program="${ini%.*}.exe"
  mkdir -p "$work"
  cp -a "$medium/." "$work/"
  if $own; then
    [ -f "$work/$program" ] || preview_fail "the medium holds no $program"
  else
    cp "$exe" "$work/$program"
  fi
  echo "$program"
}

# Checks the options both scripts share and makes their paths full: the
# variables medium, depth, exe and own of the sourcing script, with root the
# repository.
preview_check_options() {
  [ -d "$medium" ] || preview_fail "no such folder: $medium"
  medium=$(cd "$medium" && pwd)
  case $depth in 24 | 16 | 8) ;; *) preview_fail "depth must be 24, 16 or 8, not $depth" ;; esac
  if [ -n "$exe" ]; then
    $own && preview_fail "--exe and --own-exe exclude each other"
    [ -f "$exe" ] || preview_fail "no such program: $exe"
    exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
  elif ! $own; then
    exe=$(preview_default_exe "$root")
  fi
}

# The x86_64 menu program of the win64 build, built first.
preview_default_exe() {
  local root=$1
  (cd "$root" && cmake --preset win64 >/dev/null && cmake --build --preset win64 --target Pelmora >/dev/null) ||
    preview_fail "building the menu program failed (cmake --build --preset win64 --target Pelmora)"
  echo "$root/build/win64/programs/Pelmora.exe"
}
