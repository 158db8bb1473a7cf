#!/bin/sh
# Checks that the shipped programs are 32-bit GUI programs (the medium
# checker a console program) that need no DLL beyond Windows' own, and
# prints their sizes.
set -u
cd "$(dirname "$0")/../.." || exit 1
status=0
# DLLs the programs may import: Windows' known DLLs, which the loader takes
# from the system folder only, and the common controls, which the manifest
# binds to the side-by-side assembly. Any other import would be searched for
# beside the program first, where a planted DLL could wait for it.
SYSTEM_DLLS="KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll SHELL32.dll COMCTL32.dll msvcrt.dll"
# Imports of those DLLs that Windows forwards to a DLL outside that list,
# resolved the same unsafe way: advapi32's RtlGenRandom, RtlEncryptMemory
# and RtlDecryptMemory live in cryptbase.dll.
FORWARDED_OUTSIDE="SystemFunction036 SystemFunction040 SystemFunction041"
for entry in build/win32/programs/Pelmora.exe:GUI build/win32/launcher/QuellonInstaller.exe:GUI \
             build/win32/programs/PelmoraCheck.exe:console; do
  exe=${entry%:*}
  subsystem=${entry##*:}
  [ -f "$exe" ] || { echo "missing: $exe"; status=1; continue; }
  kind=$(file -b "$exe")
  case "$kind" in
    *"PE32 executable ($subsystem) Intel 80386"*) echo "$exe: $kind" ;;
    *) echo "$exe: not a 32-bit $subsystem program: $kind"; status=1 ;;
  esac
  for dll in $(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p'); do
    # Windows finds a DLL whatever the letter case of its name.
    case " $(echo "$SYSTEM_DLLS" | tr a-z A-Z) " in
      *" $(echo "$dll" | tr a-z A-Z) "*) ;;
      *) echo "$exe: imports a DLL that Windows does not have: $dll"; status=1 ;;
    esac
  done
  for name in $(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*[0-9a-f]\+\s\+[0-9]\+\s\+\(\S\+\)$/\1/p'); do
    case " $FORWARDED_OUTSIDE " in
      *" $name "*) echo "$exe: imports $name, which Windows forwards to a DLL outside the known ones"; status=1 ;;
    esac
  done
  echo "size: $(basename "$exe") $(stat -c %s "$exe") bytes"
done

# The menu program's manifest asks for the version 6 common controls, for
# the X86 architecture, under our assembly identity, with the user's own
# rights (asInvoker: installer detection must not elevate a copy named
# Setup.exe), the systems it supports, and that it lays itself out for the
# screen's scale (per monitor, else system-wide), so Windows does not
# stretch it blurred.
menu=build/win32/programs/Pelmora.exe
if [ -f "$menu" ]; then
  for needle in 'name="Quellon.Pelmora"' 'processorArchitecture="X86"' 'Microsoft.Windows.Common-Controls' \
                'version="6.0.0.0"' 'publicKeyToken="6595b64144ccf1df"' '<description>Pelmora</description>' \
                'requestedExecutionLevel level="asInvoker" uiAccess="false"' \
                '{e2011457-1546-43c5-a5fe-008deee3d3f0}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
                '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' \
                '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
                '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
                '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>'; do
    grep -qF "$needle" "$menu" || { echo "$menu: manifest lacks $needle"; status=1; }
  done
  # Marked to run from the swap file when started from removable or network
  # media (the disc can be changed while the menu waits).
  characteristics=$(i686-w64-mingw32-objdump -p "$menu" | sed -n 's/^Characteristics 0x\([0-9a-f]*\)/\1/p')
  [ $(( 0x${characteristics:-0} & 0xC00 )) -eq $((0xC00)) ] ||
    { echo "$menu: not marked to run from the swap file on removable and network media (characteristics 0x$characteristics)"; status=1; }
  size=$(stat -c %s "$menu")
  [ "$size" -lt 204800 ] || { echo "$menu: $size bytes, over the 200 KB limit"; status=1; }
fi
# The launcher's own manifest: the execution level it was built with
# (QUELLON_EXECUTION_LEVEL, requireAdministrator unless changed) and the
# systems it supports, so that neither installer detection nor the
# compatibility assistant decides for it.
launcher=build/win32/launcher/QuellonInstaller.exe
if [ -f "$launcher" ]; then
  level=$(sed -n 's/^QUELLON_EXECUTION_LEVEL:STRING=//p' build/win32/CMakeCache.txt)
  for needle in 'name="Quellon.QuellonInstaller"' 'processorArchitecture="X86"' \
                "requestedExecutionLevel level=\"${level:-requireAdministrator}\"" \
                '{e2011457-1546-43c5-a5fe-008deee3d3f0}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
                '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' \
                '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF "$needle" "$launcher" || { echo "$launcher: manifest lacks $needle"; status=1; }
  done
fi
if [ -x tools/measure/launcher-size.sh ]; then
  tools/measure/launcher-size.sh build/win32 || status=1
fi
exit $status
