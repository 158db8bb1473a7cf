// The launcher with a stopwatch: the entry point of the test build's
// QuellonInstallerMeasured, never of a shipped launcher. It runs exactly as
// the shipped one, times the extraction (creating the file, reading the
// payload from the launcher's own image and writing it, closing) and, when
// QUELLON_MEASURE_FILE names a file, writes there:
//   extract_us=<microseconds> payload_bytes=<n>
//   working_set_before=<bytes> pagefile_before=<bytes>   (just before extraction)
//   peak_working_set=<bytes> peak_pagefile=<bytes>        (at the end)
// Like the shipped entry point it runs without the C runtime.
#include <windows.h>
// After windows.h: the process memory counters.
#include <psapi.h>

#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstallerRun.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"

namespace {

class TMeasuringLauncherSystem : public TWin32LauncherSystem {
 public:
  TCreateResult CreateNewFile(const TPathChar* path) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    WorkingSetBefore = counters.WorkingSetSize;
    PagefileBefore = counters.PagefileUsage;
    QueryPerformanceCounter(&Start);
    return TWin32LauncherSystem::CreateNewFile(path);
  }
  bool WriteNewFile(const void* data, uint32_t count) {
    Bytes += count;
    return TWin32LauncherSystem::WriteNewFile(data, count);
  }
  bool CloseNewFile() {
    bool closed = TWin32LauncherSystem::CloseNewFile();
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    Ticks = end.QuadPart - Start.QuadPart;
    return closed;
  }

  LARGE_INTEGER Start = {};
  LONGLONG Ticks = 0;
  uint32_t Bytes = 0;
  SIZE_T WorkingSetBefore = 0, PagefileBefore = 0;
};

void WriteFigures(const TMeasuringLauncherSystem& system) {
  char path[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("QUELLON_MEASURE_FILE", path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  unsigned long micros = static_cast<unsigned long>(system.Ticks * 1000000 / frequency.QuadPart);
  char text[512];
  int size = wsprintfA(
      text,
      "extract_us=%lu\npayload_bytes=%lu\nworking_set_before=%lu\npagefile_before=%lu\n"
      "peak_working_set=%lu\npeak_pagefile=%lu\n",
      micros, static_cast<unsigned long>(system.Bytes), static_cast<unsigned long>(system.WorkingSetBefore),
      static_cast<unsigned long>(system.PagefileBefore), static_cast<unsigned long>(counters.PeakWorkingSetSize),
      static_cast<unsigned long>(counters.PeakPagefileUsage));
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" void WinMainCRTStartup() {
  RestrictDllSearchPath();
  TMeasuringLauncherSystem system;
  TQuellonInstallerOn<TMeasuringLauncherSystem> installer(system, LauncherSettings);
  int exitCode = installer.Run();
  WriteFigures(system);
  ExitProcess(static_cast<UINT>(exitCode));
}
