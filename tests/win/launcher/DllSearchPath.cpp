// RestrictDllSearchPath, in process under Windows: a DLL lying beside the
// program loads before the restriction and not after it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/launcher/Win32LauncherSystem.h"

TEST(DllSearchPath, DllBesideTheProgramIsNotLoadedAfterRestriction) {
  const char* name = "QuellonPlanted.dll";
  HMODULE before = LoadLibraryA(name);
  ASSERT_NE(nullptr, before) << "the planted DLL must be found by the default search order first, error "
                             << GetLastError();
  FreeLibrary(before);
  ASSERT_EQ(nullptr, GetModuleHandleA(name)) << "still loaded after FreeLibrary";

  RestrictDllSearchPath();

  HMODULE after = LoadLibraryA(name);
  EXPECT_EQ(nullptr, after) << "a DLL beside the program was loaded after the restriction";
  if (after) FreeLibrary(after);
  // System DLLs still load.
  HMODULE system = LoadLibraryA("version.dll");
  EXPECT_NE(nullptr, system) << "error " << GetLastError();
  if (system) FreeLibrary(system);
}
