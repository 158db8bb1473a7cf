// A DLL that the DLL-search test places beside its program, as an attacker
// would place one beside the launcher in a downloads folder.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedDllMarker() { return 42; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
