// Entry point of Pelmora, the menu program.
#include <windows.h>

#include "engine/PelmoraMain.h"
#include "platform/win32/DllSearchPath.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can make Windows load a DLL on our behalf: the common
  // controls, the theme library and the shell come later, and the medium
  // may have been copied into a folder that holds anything.
  RestrictDllSearchPath();
  return PelmoraProgramBody();
}
