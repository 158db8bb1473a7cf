# shellcheck shell=bash disable=SC2034,SC2154  # sourced; its variables are used by the sourcing scripts
# Shared by tools/preview.sh and tools/preview-all.sh (sourced, not run).

PREVIEW_LANGUAGES="english french german spanish italian portuguese"
# Every language of the string pool's table, by its section's suffix in
# lower case (Strings_ChineseSimplified: chinesesimplified), for --lang.
PREVIEW_TABLE_LANGUAGES="$PREVIEW_LANGUAGES dutch danish swedish norwegian finnish polish czech slovak hungarian"
PREVIEW_TABLE_LANGUAGES="$PREVIEW_TABLE_LANGUAGES romanian greek turkish russian ukrainian japanese korean"
PREVIEW_TABLE_LANGUAGES="$PREVIEW_TABLE_LANGUAGES chinesesimplified chinesetraditional"

# The LC_ALL value that makes Wine report the language to the program
# (GetUserDefaultLangID); no Linux locale needs to be installed for it.
# Any letter case. Norwegian is Bokmal; Chinese is told by the region.
preview_locale() {
  case ${1,,} in
    english) echo en_US.UTF-8 ;;
    french) echo fr_FR.UTF-8 ;;
    german) echo de_DE.UTF-8 ;;
    spanish) echo es_ES.UTF-8 ;;
    italian) echo it_IT.UTF-8 ;;
    portuguese) echo pt_PT.UTF-8 ;;
    dutch) echo nl_NL.UTF-8 ;;
    danish) echo da_DK.UTF-8 ;;
    swedish) echo sv_SE.UTF-8 ;;
    norwegian) echo nb_NO.UTF-8 ;;
    finnish) echo fi_FI.UTF-8 ;;
    polish) echo pl_PL.UTF-8 ;;
    czech) echo cs_CZ.UTF-8 ;;
    slovak) echo sk_SK.UTF-8 ;;
    hungarian) echo hu_HU.UTF-8 ;;
    romanian) echo ro_RO.UTF-8 ;;
    greek) echo el_GR.UTF-8 ;;
    turkish) echo tr_TR.UTF-8 ;;
    russian) echo ru_RU.UTF-8 ;;
    ukrainian) echo uk_UA.UTF-8 ;;
    japanese) echo ja_JP.UTF-8 ;;
    korean) echo ko_KR.UTF-8 ;;
    chinesesimplified) echo zh_CN.UTF-8 ;;
    chinesetraditional) echo zh_TW.UTF-8 ;;
    *) return 1 ;;
  esac
}

preview_fail() {
  echo "preview: $*" >&2
  exit 2
}

# The script's name in the medium folder: the one the menu program reads,
# as the checker, with the program's own rules, tells it (PelmoraCheck
# --print script). The menu program must carry the same name.
#   preview_script_name MEDIUM CHECKER
preview_script_name() {
  local medium=$1 checker=$2 script
  script=$("$checker" --print script "$medium") ||
    preview_fail "which script the menu program reads in $medium is not clear (see above)"
  basename "$script"
}

# Copies the medium into WORK and puts the menu program beside its script;
# with an action name, the copy's script starts there (PelmoraCheck
# --first-action reads the medium's script and writes the copy's). Prints
# the program's file name.
#   preview_prepare MEDIUM WORK EXE_OR_EMPTY OWN(true|false) CHECKER [ACTION]
preview_prepare() {
  local medium=$1 work=$2 exe=$3 own=$4 checker=$5 action=${6:-}
  local ini program
  ini=$(preview_script_name "$medium" "$checker")
  program="${ini%.*}.exe"
  mkdir -p "$work"
  cp -a "$medium/." "$work/"
  if $own; then
    [ -f "$work/$program" ] || preview_fail "the medium holds no $program"
  else
    cp "$exe" "$work/$program"
  fi
  if [ -n "$action" ]; then
    "$checker" --first-action "$action" --write "$work/$ini" "$medium/$ini" >&2 ||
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
  if $ok; then
    while read -r face; do
      wine reg add "$WINE_FONT_LINK_KEY" /v "$face" /t REG_MULTI_SZ /d "$WINE_FONT_LINK" /f >>"$log" 2>&1 ||
        { ok=false; break; }
    done < <(wine_font_links)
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
# variables medium, depth, exe and own of the sourcing script; sets checker.
preview_check_options() {
  [ -d "$medium" ] || preview_fail "no such folder: $medium"
  medium=$(cd "$medium" && pwd)
  case $depth in 24 | 16 | 8) ;; *) preview_fail "depth must be 24, 16 or 8, not $depth" ;; esac
  if [ -n "$exe" ]; then
    $own && preview_fail "--exe and --own-exe exclude each other"
    [ -f "$exe" ] || preview_fail "no such program: $exe"
    exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
  elif ! $own; then
    exe=$(preview_default_exe)
  fi
  checker=$(preview_default_checker)
}

# Where the preview's scripts lie: tools/ of the repository, or the top of
# the Linux authoring kit, which carries the programs the preview runs
# (PelmoraCheck, x86_64/Pelmora.exe) in place of the build trees.
PREVIEW_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Builds a target of a preset in the repository and prints the program's
# path, saying first, when it is not there yet, that the first build takes
# minutes.
#   preview_build PRESET TARGET PATH_IN_THE_BUILD WHAT
preview_build() {
  local root preset=$1 target=$2 path=$3 what=$4
  root=$(cd "$PREVIEW_TOOLS/.." && pwd)
  [ -f "$root/CMakeLists.txt" ] || preview_fail "no $what here and no repository to build it in ($PREVIEW_TOOLS)"
  if [ ! -f "$root/build/$preset/$path" ]; then
    echo "preview: building $what (cmake preset $preset, target $target): the first build takes some minutes" >&2
  fi
  (
    cd "$root" || exit 1
    [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null || exit 1
    cmake --build --preset "$preset" --target "$target" >/dev/null
  ) || preview_fail "building $what failed (cmake --build --preset $preset --target $target)"
  echo "$root/build/$preset/$path"
}

# The x86_64 menu program: the kit's, or the win64 build's, built first.
preview_default_exe() {
  if [ -f "$PREVIEW_TOOLS/x86_64/Pelmora.exe" ]; then
    echo "$PREVIEW_TOOLS/x86_64/Pelmora.exe"
    return
  fi
  preview_build win64 Pelmora programs/Pelmora.exe "the x86_64 menu program"
}

# The native checker, which tells the script and starts at an action: the
# one PELMORA_CHECK names (as for make-medium), the kit's, or the native
# build's, built first.
preview_default_checker() {
  if [ -n "${PELMORA_CHECK:-}" ]; then
    [ -x "$PELMORA_CHECK" ] || preview_fail "PELMORA_CHECK names no program: $PELMORA_CHECK"
    echo "$PELMORA_CHECK"
  elif [ -x "$PREVIEW_TOOLS/PelmoraCheck" ]; then
    echo "$PREVIEW_TOOLS/PelmoraCheck"
  else
    preview_build native PelmoraCheck programs/PelmoraCheck "the native checker"
  fi
}
