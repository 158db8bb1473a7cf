// Process creation and waiting on Win32.
#include "platform/Process.h"

#include <windows.h>

#include <vector>

namespace Platform {

bool CloseHandle(void* handle) { return ::CloseHandle(static_cast<HANDLE>(handle)) != 0; }

bool StartProcess(const std::string& commandLine, uint16_t showCommand, TProcessInformation& info) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  // The record's size differs between 32-bit and 64-bit builds.
  startup.cb = sizeof startup;
  startup.dwFlags = StartfUseShowWindow;
  startup.wShowWindow = showCommand;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, ProcessCreationFlags, nullptr, nullptr, &startup,
                      &process))
    return false;
  info.Process = THandle(process.hProcess);
  info.Thread = THandle(process.hThread);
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
