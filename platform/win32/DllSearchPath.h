#pragma once
// Both programs run from folders that may hold anything (a downloads folder,
// a copied medium): the first thing each does is take its own folder out of
// the search for DLLs that Windows loads later on its behalf.

// Restricts later DLL loads to the system folder (or, on systems without
// that call, at least drops the current folder). Free of the C++ runtime.
void RestrictDllSearchPath();
