#include "platform/win32/DllSearchPath.h"

#include <windows.h>

namespace {
typedef BOOL(WINAPI* TSetDefaultDllDirectories)(DWORD);
typedef BOOL(WINAPI* TSetDllDirectoryA)(LPCSTR);

FARPROC Kernel32Function(const char* name) { return GetProcAddress(GetModuleHandleA("kernel32.dll"), name); }
}  // namespace

void RestrictDllSearchPath() {
  // Windows loads DLLs that a system DLL asks for late (a theme or a shell
  // extension behind a message box, say) from the program's own folder
  // first. SetDefaultDllDirectories limits every later load to system32;
  // it exists from Windows 8 on (and on 7 and Vista with KB2533623), so it
  // is looked up rather than imported.
  auto setDefault = reinterpret_cast<TSetDefaultDllDirectories>(
      reinterpret_cast<void*>(Kernel32Function("SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  // Older systems: at least take the current folder out of the order.
  auto setDirectory =
      reinterpret_cast<TSetDllDirectoryA>(reinterpret_cast<void*>(Kernel32Function("SetDllDirectoryA")));
  if (setDirectory) setDirectory("");
}
