// Entry point of Pelmora, the menu program.
#include <windows.h>

#include <cstdlib>

#include "engine/PelmoraMain.h"

// libstdc++'s default terminate handler demangles the exception's type name
// and drags a 45 KB demangler into every program. Nothing here reaches
// terminate on purpose (the program body catches everything), so the short
// handler is enough and keeps the program small.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return PelmoraProgramBody(); }
