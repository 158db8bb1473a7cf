// Running the extracted setup program, and the launcher's one registry
// write.
#include <windows.h>
// After windows.h: ShellExecuteExW.
#include <shellapi.h>

#include "launcher/PathBuffer.h"
#include "platform/win32/Owned.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {
// A program whose manifest asks for more rights than the caller has (or
// one that Windows' installer detection takes for a setup program).
constexpr DWORD ErrorElevationRequired = 740;
}  // namespace

TStartResult TWin32LauncherSystem::StartProgram(const TPathChar* commandLine, const TPathChar* programName,
                                                const TPathChar* folder) {
  // CreateProcessW may write into its command line, so it gets a copy.
  TPathBuffer copy;
  if (!copy.Assign(commandLine)) return TStartResult::Failed;

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  // A program name without a folder is taken from the current folder
  // only (as a relative path, never searched for).
  if (!CreateProcessW(Wide(programName), const_cast<wchar_t*>(Wide(copy.Text())), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, Wide(folder), &startup, &process)) {
    return GetLastError() == ErrorElevationRequired ? TStartResult::NeedsElevation : TStartResult::Failed;
  }
  CloseHandle(process.hThread);
  Program.Reset(process.hProcess);
  return TStartResult::Started;
}

const TPathChar* TWin32LauncherSystem::ReadCommandLine() {
  return reinterpret_cast<const TPathChar*>(GetCommandLineW());
}

TStartResult TWin32LauncherSystem::StartElevated(const TPathChar* programPath, const TPathChar* parameters,
                                                 const TPathChar* folder) {
  // The shell's library, loaded only on this rare path and only from the
  // system folder: the DLL search path no longer holds the launcher's own
  // folder, and the shell is large.
  typedef BOOL(WINAPI * TShellExecuteExW)(SHELLEXECUTEINFOW*);
  auto execute = reinterpret_cast<TShellExecuteExW>(SystemFunction("shell32.dll", "ShellExecuteExW"));
  if (!execute) return TStartResult::Failed;
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // A process handle to wait on; no error box of the shell's own (the
  // launcher reports a failed start itself); the start done before the
  // call returns. "runas": the consent prompt, whatever the program's
  // manifest asks for.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"runas";
  info.lpFile = Wide(programPath);
  info.lpParameters = Wide(parameters);
  info.lpDirectory = Wide(folder);
  info.nShow = SW_SHOWNORMAL;
  // A refused consent prompt fails here (ERROR_CANCELLED).
  // A start that the shell handed to a running program gives no process.
  if (!execute(&info) || !info.hProcess) return TStartResult::Failed;
  Program.Reset(info.hProcess);
  return TStartResult::Started;
}

bool TWin32LauncherSystem::WaitForProgram(uint32_t& exitCode) {
  // Only a wait that saw the process end makes its exit code final; a
  // failed wait counts as a failed run (the code would read STILL_ACTIVE).
  TOwned<KernelHandle> program(Program.Release());
  DWORD code = 0;
  if (!program || WaitForSingleObject(program.Get(), INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(program.Get(), &code)) {
    return false;
  }
  exitCode = code;
  return true;
}

bool TWin32LauncherSystem::WriteMachineString(const char* keyPath, const char* valueName, const char* value) {
  // RegCreateKeyExA opens the key or creates it with its missing parents;
  // created keys inherit their parent's rights.
  TOwned<RegistryKey> key;
  LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, key.Receive(), nullptr);
  if (status != ERROR_SUCCESS) return false;
  // REG_SZ data includes its terminating NUL.
  status = RegSetValueExA(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
  return status == ERROR_SUCCESS;
}
