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
  fi
  checker=$(preview_default_checker)
}

# Chooses the menu program when none was given (--exe, --own-exe): the
# shipped 32-bit one where the prefix's Wine runs 32-bit programs, else
# the x86_64 stand-in, said in one line. Sets exe.
#   preview_choose_exe PREFIX [DIRECT]
preview_choose_exe() {
  if [ -n "$exe" ] || $own; then return 0; fi
  if [ "$(preview_runs_32bit "$1" "${2:-false}")" = yes ]; then
    exe=$(preview_shipped_exe)
    echo "preview: running the shipped 32-bit menu program ($exe)" >&2
  else
    exe=$(preview_default_exe)
    local guest=""
    [ -f "$PREVIEW_TOOLS/lib/preview-guest.sh" ] && guest="; --shipped runs that in a guest"
    echo "preview: this Wine runs no 32-bit programs: running the x86_64 stand-in of the menu program (the medium ships the 32-bit one$guest)" >&2
  fi
}

# Where the prefix's Wine runs no 32-bit programs, names each 32-bit
# program of the medium before the menu shows, so that the menu's
# "finished" after one of them is not taken for a run.
#   preview_name_unstartable MEDIUM CHECKER PREFIX MENU_PROGRAM
preview_name_unstartable() {
  local medium=$1 checker=$2 prefix=$3 menu=$4 path
  [ "$(preview_runs_32bit "$prefix")" = no ] || return 0
  while IFS= read -r path; do
    echo "preview: $path is a 32-bit program: this Wine cannot start it; on Windows it starts" >&2
  done < <(preview_32bit_programs "$medium" "$checker" "$menu")
  if $own && preview_32bit_programs "$medium" "$checker" "" | grep -qixF "$menu"; then
    echo "preview: $menu, the medium's own menu program, is a 32-bit program: this Wine cannot start it (leave out --own-exe, or use --shipped)" >&2
  fi
  return 0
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

# What only the repository has (the guest, the measuring build): the kit
# refuses it with the reason.
#   preview_need_repository WHAT
preview_need_repository() {
  if [ ! -f "$PREVIEW_TOOLS/../CMakeLists.txt" ] || [ ! -f "$PREVIEW_TOOLS/lib/preview-report.sh" ]; then
    preview_fail "$1 needs the repository (its builds and the guest of tools/test-shipped.sh); the kit has neither"
  fi
}

# The shipped 32-bit menu program: the kit's (beside its checker), or the
# win32 build's, built first.
preview_shipped_exe() {
  if [ -f "$PREVIEW_TOOLS/Pelmora.exe" ] && [ -x "$PREVIEW_TOOLS/PelmoraCheck" ]; then
    echo "$PREVIEW_TOOLS/Pelmora.exe"
    return
  fi
  preview_build win32 Pelmora programs/Pelmora.exe "the shipped 32-bit menu program"
}

# The menu program with the measuring hook of the report (a test build:
# tests/preview/TextFit.cpp), or the one PELMORA_TEXT_FIT_EXE names; the
# x86_64 one, or with PRESET win32-e2e the 32-bit one of the guest.
#   preview_text_fit_exe [PRESET]
preview_text_fit_exe() {
  if [ -n "${PELMORA_TEXT_FIT_EXE:-}" ]; then
    [ -f "$PELMORA_TEXT_FIT_EXE" ] || preview_fail "PELMORA_TEXT_FIT_EXE names no program: $PELMORA_TEXT_FIT_EXE"
    echo "$PELMORA_TEXT_FIT_EXE"
    return
  fi
  preview_build "${1:-win64}" PelmoraTextFit tests/preview/PelmoraTextFit.exe "the measuring build of the menu program"
}

# Removes a prefix the preview made (it carries one of the markers the
# set-up leaves), so that the next run starts from a new one: no program a
# medium installed, no registry value it wrote. Another folder is refused.
#   preview_clean_prefix PREFIX
preview_clean_prefix() {
  local prefix=$1
  [ -e "$prefix" ] || return 0
  if [ ! -f "$prefix/.pelmora-made" ] && [ ! -f "$prefix/.pelmora-ready" ] && [ ! -f "$prefix/.pelmora-screen-ready" ]; then
    preview_fail "--clean-prefix: $prefix was not made by the preview; remove it yourself if you mean to"
  fi
  rm -rf "$prefix" "$prefix.setup.log"
}

# What a prefix holds that a medium's installers add: the programs
# installed (their uninstall entries and their folders in Program Files),
# one name a line. The registry files are current between runs: the
# wineserver writes them when it ends, and every run ends its server.
preview_installed() {
  local prefix=$1 folder
  sed -n 's/^\[Software\\\\\(Wow6432Node\\\\\)\{0,1\}Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\\([^\\]*\)\].*/uninstall:\2/p' \
    "$prefix/system.reg" "$prefix/user.reg" 2>/dev/null
  for folder in "$prefix/drive_c/Program Files"/* "$prefix/drive_c/Program Files (x86)"/*; do
    [ -d "$folder" ] && echo "folder:$(basename "$folder")"
  done
  true
}

# The first line of a run: whether the prefix is new, or reused and what
# has been installed in it since it was made (against the list kept when
# it was made: preview_note_fresh).
#   preview_prefix_state PREFIX [MARKER]
preview_prefix_state() {
  local prefix=$1 marker=${2:-.pelmora-ready} since count
  if [ ! -f "$prefix/$marker" ]; then
    echo "prefix: fresh ($prefix)"
    return
  fi
  since=$(date -u -r "$prefix/$marker" '+%Y-%m-%d %H:%M UTC')
  if [ -f "$prefix/.pelmora-fresh-state" ]; then
    count=$(preview_installed "$prefix" | sort -u | comm -23 - <(sort -u "$prefix/.pelmora-fresh-state") | sed 's/^[a-z]*://' | sort -u | wc -l)
  else
    count=$(preview_installed "$prefix" | grep -c '^uninstall:')
  fi
  echo "prefix: reused since $since, $count program$([ "$count" = 1 ] || echo s) installed ($prefix; --clean-prefix starts a new one)"
}

# Keeps what a new prefix holds, against which later runs count.
preview_note_fresh() {
  [ -f "$1/.pelmora-fresh-state" ] || preview_installed "$1" | sort -u >"$1/.pelmora-fresh-state"
}

# Whether the prefix's Wine runs 32-bit programs ("yes" or "no"): its
# 32-bit command interpreter (syswow64 of a 64-bit prefix, system32 of a
# 32-bit one), a small i686 program every prefix has where Wine has its
# 32-bit part, starts and ends with the code asked for. Debian's wine64
# alone leaves syswow64 empty. Asked once per prefix (in a headless
# session, which makes the prefix when it is new), the answer kept in it.
#   preview_runs_32bit PREFIX
preview_runs_32bit() {
  local prefix=$1 direct=${2:-false} answer
  # shellcheck disable=SC2016  # expanded by the inner shell
  local probe='
    cmd="C:\\windows\\system32\\cmd.exe"
    [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] && cmd="C:\\windows\\syswow64\\cmd.exe"
    status=0
    wine "$cmd" /c exit 42 </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" = 42 ] && echo yes || echo no'
  if [ ! -f "$prefix/.pelmora-runs-32bit" ]; then
    if $direct; then
      answer=$(WINEPREFIX=$prefix sh -c "$probe")
    else
      preview_announce_prefix "$prefix" .pelmora-ready
      answer=$(WINEPREFIX=$prefix "$PREVIEW_TOOLS/wine/with-wine-display.sh" sh -c "$probe") ||
        preview_fail "could not start Wine in $prefix"
    fi
    preview_note_fresh "$prefix"
    echo "$answer" >"$prefix/.pelmora-runs-32bit"
  fi
  cat "$prefix/.pelmora-runs-32bit"
}

# The 32-bit programs of a medium folder, as paths of the medium with
# backslashes, the menu program itself left out: which files are programs
# the checker tells (--print programs, as the menu program starts them);
# a program's machine, objdump or file.
#   preview_32bit_programs MEDIUM CHECKER MENU_PROGRAM
preview_32bit_programs() {
  local medium=$1 checker=$2 menu=$3 kind path format
  local -a files=()
  while IFS= read -r -d '' path; do files+=("$path"); done < <(cd "$medium" && find . -type f -iname '*.exe' -print0 | sort -z)
  [ ${#files[@]} -gt 0 ] || return 0
  (cd "$medium" && "$checker" --print programs "${files[@]}" 2>/dev/null) | while IFS=$'\t' read -r kind _ path; do
    [ "$kind" = other ] && continue
    path=${path#./}
    [ "$path" = "$menu" ] && continue
    if command -v objdump >/dev/null 2>&1; then
      format=$(objdump -f "$medium/$path" 2>/dev/null | sed -n 's/.*file format //p')
    else
      format=$(file -b "$medium/$path" 2>/dev/null)
    fi
    case $format in
      pei-i386 | PE32\ *) echo "${path//\//\\}" ;;
    esac
  done
}

# Where a screenshot goes when no --screenshot is given: build/preview of
# the repository; from the kit, preview/ where it runs.
#   preview_default_shot TOOLS MEDIUM LANGUAGE DEPTH
preview_default_shot() {
  local shots=$PWD/preview
  [ -f "$1/../CMakeLists.txt" ] && shots=$(cd "$1/.." && pwd)/build/preview
  mkdir -p "$shots"
  echo "$shots/$(basename "$2")-$3-$4.png"
}
