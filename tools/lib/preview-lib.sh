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
# configuration file; with an action name, the copy's script starts there
# (tools/lib/start_action.py). Prints the program's file name.
#   preview_prepare MEDIUM WORK EXE_OR_EMPTY OWN(true|false) [ACTION]
preview_prepare() {
  local medium=$1 work=$2 exe=$3 own=$4 action=${5:-}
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
  if [ -n "$action" ]; then
    python3 "$(dirname "${BASH_SOURCE[0]}")/start_action.py" "$work/$ini" "$action" >&2 ||
      preview_fail "cannot start at the action $action"
    echo "preview: starting at the action $action (in a copy of $ini; the medium is not changed)" >&2
  fi
  echo "$program"
}

# Says, before a run whose Wine prefix is not made yet, that it is being
# made, so a first run does not look hung. MARKER is the file the set-up
# leaves in the prefix when it is done.
#   preview_announce_prefix PREFIX MARKER
preview_announce_prefix() {
  [ -f "$1/$2" ] ||
    echo "preview: preparing Wine in $1 (a new prefix with the fonts of the tests): the first run takes about half a minute" >&2
}

# Makes the prefix of the preview on the author's own display: Wine's
# fonts and the same replacements as the tests' prefixes and the headless
# preview (tools/lib/wine-fonts.sh), so both previews draw the same
# letters; no virtual desktop, so the program's windows are windows of the
# author's desktop. Run with WINEPREFIX set; done once, then marked.
preview_screen_prefix() {
  local marker=$WINEPREFIX/.pelmora-screen-ready
  [ -f "$marker" ] && return 0
  # shellcheck source=tools/lib/wine-fonts.sh
  . "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"
  local log=$WINEPREFIX.setup.log face replacement ok=true
  mkdir -p "$WINEPREFIX"
  { wineboot -i && cp "$WINE_FONT_FOLDER"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"; } >"$log" 2>&1 || ok=false
  if $ok; then
    while IFS=: read -r face replacement; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "$replacement" /f >>"$log" 2>&1 ||
        { ok=false; break; }
    done < <(wine_font_replacements)
  fi
  # The server writes the registry when it ends.
  if $ok; then { timeout 30 wineserver -w || wineserver -k; } >>"$log" 2>&1; fi
  if ! $ok; then
    tail -n 20 "$log" >&2
    preview_fail "setting up the Wine prefix $WINEPREFIX failed (log: $log)"
  fi
  touch "$marker"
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

# The x86_64 menu program of the win64 build, built first (the first time
# takes minutes, so it says so).
preview_default_exe() {
  local root=$1
  local program=$root/build/win64/programs/Pelmora.exe
  if [ ! -f "$program" ]; then
    echo "preview: building the x86_64 menu program (cmake preset win64, target Pelmora): the first build takes some minutes" >&2
  fi
  (
    cd "$root" || exit 1
    [ -f build/win64/CMakeCache.txt ] || cmake --preset win64 >/dev/null || exit 1
    cmake --build --preset win64 --target Pelmora >/dev/null
  ) || preview_fail "building the menu program failed (cmake --build --preset win64 --target Pelmora)"
  echo "$program"
}
