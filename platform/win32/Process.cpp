// Process creation and waiting on Win32.
#include "platform/Process.h"

#include <windows.h>
// After windows.h: ShellExecuteExW.
#include <shellapi.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace {
// Every started program: CREATE_NEW_CONSOLE, so a console program gets a
// console window of its own instead of sharing ours, at normal priority.
constexpr DWORD ProcessCreationFlags = CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS;
}  // namespace

namespace Platform {

bool CloseHandle(void* handle) { return ::CloseHandle(static_cast<HANDLE>(handle)) != 0; }

bool StartProcess(const std::string& commandLine, uint16_t showCommand, TProcessInformation& info) {
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  // The record's size differs between 32-bit and 64-bit builds.
  startup.cb = sizeof startup;
  // The show command applies to the program's first window.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  // CreateProcessW may write into the command line: it gets a copy.
  std::vector<wchar_t> buffer = Utf8ToWide(commandLine);
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, ProcessCreationFlags, nullptr, nullptr, &startup,
                      &process)) {
    info.Error = GetLastError();
    return false;
  }
  info.Process = THandle(process.hProcess);
  info.Thread = THandle(process.hThread);
  return true;
}

bool StartProcessWithConsent(const std::string& exePath, const std::string& params, uint16_t showCommand,
                             TProcessInformation& info) {
  SHELLEXECUTEINFOW execute;
  ZeroMemory(&execute, sizeof execute);
  execute.cbSize = sizeof execute;
  // NOASYNC: we may return to a thread that ends soon; FLAG_NO_UI: failures
  // are ours to report (or not), like those of CreateProcess.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  const std::vector<wchar_t> file = Utf8ToWide(exePath), parameters = Utf8ToWide(params);
  execute.lpFile = file.data();
  execute.lpParameters = params.empty() ? nullptr : parameters.data();
  // Without a folder the program starts in ours, as with CreateProcess.
  execute.lpDirectory = nullptr;
  execute.nShow = showCommand;
  // Looked up only on this rare path: the shell library is large, and the
  // menu program starts faster without it.
  typedef BOOL(WINAPI * TShellExecuteExW)(SHELLEXECUTEINFOW*);
  HMODULE shell = LoadLibraryA("shell32.dll");
  auto shellExecuteEx =
      shell ? reinterpret_cast<TShellExecuteExW>(reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteExW")))
            : nullptr;
  if (!shellExecuteEx) {
    info.Error = GetLastError();
    return false;
  }
  if (!shellExecuteEx(&execute)) {
    info.Error = GetLastError();
    return false;
  }
  // A start that the shell handed to a running program gives no process.
  if (!execute.hProcess) {
    info.Error = ERROR_INVALID_HANDLE;
    return false;
  }
  info.Process = THandle(execute.hProcess);
  return true;
}

uint32_t WaitForSingleObject(void* handle, uint32_t milliseconds) {
  return ::WaitForSingleObject(static_cast<HANDLE>(handle), milliseconds);
}

uint32_t WaitForInputIdle(void* process, uint32_t milliseconds) {
  return ::WaitForInputIdle(static_cast<HANDLE>(process), milliseconds);
}

bool GetExitCodeProcess(void* process, uint32_t& exitCode) {
  DWORD code = 0;
  if (!::GetExitCodeProcess(static_cast<HANDLE>(process), &code)) return false;
  exitCode = code;
  return true;
}

}  // namespace Platform
