# shellcheck shell=bash
# Shared by tools/demo.sh, tools/measure/measure-startup.sh and
# tools/measure/screenshots.sh (sourced, not run): the one way they choose
# the demo medium's installation menu.
#
# The demo script's ChooseMenu action opens the XP-style menu when the value
# XPStyleMenu under HKCU\Software\Quellonsoft\Demo Medium names an existing
# folder, else the classic one. So the scripts set that value in the Wine
# prefix, as a user would, and run the script exactly as it ships.

demo_menu_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Chooses the menu in the prefix of WINEPREFIX; run it where the programs
# run (inside tools/wine/with-wine-display.sh when they run there), so the
# value goes to their wineserver.
#   demo_choose_menu classic|xp FOLDER
# FOLDER is an existing folder as a Linux path (the medium's own will do);
# xp stores it, classic removes the value. Fails, saying so, when the
# prefix did not take the change.
demo_choose_menu() {
  local menu=$1 folder=$2
  local key='HKCU\Software\Quellonsoft\Demo Medium'
  local wine_run="$demo_menu_lib_dir/../wine/wine-run.sh"
  local output
  case $menu in
    xp)
      [ -d "$folder" ] || { echo "demo_choose_menu: no such folder: $folder" >&2; return 1; }
      folder=$(cd "$folder" && pwd)
      # Wine's drive Z: is the Linux root.
      if ! output=$("$wine_run" reg add "$key" /v XPStyleMenu /t REG_SZ /d "Z:${folder//\//\\}" /f 2>&1); then
        echo "demo_choose_menu: cannot set XPStyleMenu: $output" >&2
        return 1
      fi
      ;;
    classic)
      # Deleting a value that is not there fails too: what counts is that
      # it is gone afterwards.
      "$wine_run" reg delete "$key" /v XPStyleMenu /f >/dev/null 2>&1 || true
      if "$wine_run" reg query "$key" /v XPStyleMenu >/dev/null 2>&1; then
        echo "demo_choose_menu: cannot remove XPStyleMenu" >&2
        return 1
      fi
      ;;
    *)
      echo "demo_choose_menu: classic or xp, not $menu" >&2
      return 2
      ;;
  esac
}
