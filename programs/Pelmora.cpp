// Entry point of Pelmora, the menu program.
#include <windows.h>

#include "engine/PelmoraMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return PelmoraProgramBody(); }
