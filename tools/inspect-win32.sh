#!/bin/sh
# Checks that the shipped programs are 32-bit GUI programs that need no DLL
# beyond Windows' own, and prints their sizes.
set -u
cd "$(dirname "$0")/.."
status=0
SYSTEM_DLLS="KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll SHELL32.dll COMCTL32.dll msvcrt.dll"
for exe in build/win32/programs/Pelmora.exe build/win32/launcher/QuellonInstaller.exe; do
  [ -f "$exe" ] || { echo "missing: $exe"; status=1; continue; }
  kind=$(file -b "$exe")
  case "$kind" in
    *"PE32 executable (GUI) Intel 80386"*) echo "$exe: $kind" ;;
    *) echo "$exe: not a 32-bit GUI program: $kind"; status=1 ;;
  esac
  for dll in $(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p'); do
    case " $SYSTEM_DLLS " in
      *" $dll "*) ;;
      *) echo "$exe: imports a DLL that Windows does not have: $dll"; status=1 ;;
    esac
  done
  echo "size: $(basename "$exe") $(stat -c %s "$exe") bytes"
done

# The menu program's manifest asks for the version 6 common controls, for
# the X86 architecture, under our assembly identity.
menu=build/win32/programs/Pelmora.exe
if [ -f "$menu" ]; then
  for needle in 'name="Quellon.Pelmora"' 'processorArchitecture="X86"' 'Microsoft.Windows.Common-Controls' \
                'version="6.0.0.0"' 'publicKeyToken="6595b64144ccf1df"' '<description>Pelmora</description>'; do
    grep -qF "$needle" "$menu" || { echo "$menu: manifest lacks $needle"; status=1; }
  done
  size=$(stat -c %s "$menu")
  [ "$size" -lt 204800 ] || { echo "$menu: $size bytes, over the 200 KB limit"; status=1; }
fi
if [ -x tools/launcher-size.sh ]; then
  tools/launcher-size.sh build/win32 || status=1
fi
exit $status
