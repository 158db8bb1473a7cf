// Running the extracted setup program, and the launcher's one registry
// write.
#include <windows.h>

#include "launcher/PathBuffer.h"
#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

bool TWin32LauncherSystem::RunProgram(const char* commandLine, uint32_t& exitCode) {
  // CreateProcessA may write into its command line, so it gets a copy.
  char buffer[TPathBuffer::Capacity];
  if (lstrlenA(commandLine) >= static_cast<int>(sizeof(buffer))) return Fail(ERROR_FILENAME_EXCED_RANGE);
  lstrcpyA(buffer, commandLine);

  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, buffer, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr,
                      nullptr, &startup, &process)) {
    return Fail();
  }
  TOwned<KernelHandle> thread(process.hThread);
  TOwned<KernelHandle> child(process.hProcess);
  // Only a wait that saw the process end makes its exit code final; a
  // failed wait counts as a failed run (the code would read STILL_ACTIVE).
  DWORD code = 0;
  bool ended =
      WaitForSingleObject(child.Get(), INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(child.Get(), &code);
  if (!ended) Fail();
  exitCode = code;
  return ended;
}

bool TWin32LauncherSystem::WriteMachineString(const char* keyPath, const char* valueName, const char* value) {
  // RegCreateKeyExA opens the key or creates it with its missing parents;
  // created keys inherit their parent's rights.
  TOwned<RegistryKey> key;
  LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, key.Receive(), nullptr);
  if (status != ERROR_SUCCESS) return Fail(status);
  // REG_SZ data includes its terminating NUL.
  status = RegSetValueExA(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
  return status == ERROR_SUCCESS ? true : Fail(status);
}
