// Measures the process runner inside a real process: how soon
// ExecuteAndWait returns after the started program has exited, how much CPU
// the waiting costs, and whether handles or memory grow over many starts.
//
//   testprog_measure_runner latency <child.exe> <runs>
//   testprog_measure_runner cpu     <child.exe> <seconds>
//   testprog_measure_runner handles <child.exe> <runs>
//
// child.exe is a copy of testprog_record; this program writes its ".cfg".
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/ThreadExec.h"
#include "platform/Application.h"
#include "tests/programs/TestProgCommon.h"

namespace {

std::string WithoutExtension(const std::string& path) { return path.substr(0, path.find_last_of('.')); }

void WriteSettings(const std::string& child, const std::string& text) {
  const std::string cfg = WithoutExtension(child) + ".cfg";
  DeleteFileA(cfg.c_str());
  TestProg::Append(cfg, text);
}

long long LastValue(const std::string& text, const std::string& key) {
  const size_t at = text.rfind("\n" + key + "=");
  if (at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + key.size() + 2);
}

double Milliseconds(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return value.QuadPart / 10000.0;
}

double CpuMilliseconds() {
  FILETIME creation, exit, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  return Milliseconds(kernel) + Milliseconds(user);
}

int Latency(const std::string& child, int runs) {
  const std::string record = WithoutExtension(child) + ".log";
  std::vector<double> latencies;
  for (int i = 0; i < runs; ++i) {
    // Vary the program's run time so its exit falls anywhere in a slice.
    WriteSettings(child, "record=" + record + "\ndelay=" + std::to_string(100 + (i * 37) % 55) + "\n");
    DeleteFileA(record.c_str());
    ExecuteAndWait(child, "", ShowNormal);
    const long long returned = std::atoll(TestProg::NowMicroseconds().c_str());
    const long long exited = LastValue("\n" + TestProg::ReadWholeFile(record), "end");
    if (exited < 0) {
      std::printf("run %d: the program left no record\n", i);
      return 1;
    }
    latencies.push_back((returned - exited) / 1000.0);
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("exit-to-return latency over %d runs: median %.1f ms, max %.1f ms, min %.1f ms\n", runs,
              latencies[latencies.size() / 2], latencies.back(), latencies.front());
  return 0;
}

int Cpu(const std::string& child, int seconds) {
  WriteSettings(child, "record=" + WithoutExtension(child) + ".log\ndelay=" + std::to_string(seconds * 1000) + "\n");
  const double cpuBefore = CpuMilliseconds();
  const DWORD wallBefore = GetTickCount();
  ExecuteAndWait(child, "", ShowNormal);
  const double cpu = CpuMilliseconds() - cpuBefore;
  const DWORD wall = GetTickCount() - wallBefore;
  std::printf("waiting %.1f s for a sleeping program cost %.1f ms of CPU (%.3f %% of one core)\n", wall / 1000.0, cpu,
              100.0 * cpu / wall);
  return 0;
}

// Open handles of this process. Wine does not count them for
// GetProcessHandleCount, so every possible handle value is asked about.
int OpenHandles() {
  int count = 0;
  for (uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

int ThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

void PrintResources(int done) {
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::printf("after %5d programs: %4d handles, %2d threads, committed %7.1f KB, working set %7.1f KB\n", done,
              OpenHandles(), ThreadCount(), memory.PagefileUsage / 1024.0, memory.WorkingSetSize / 1024.0);
  std::fflush(stdout);
}

int Handles(const std::string& child, int runs) {
  // No record: the file would only grow.
  WriteSettings(child, "record=NUL\n");
  for (int i = 0; i <= runs; ++i) {
    if (i % (runs / 4 > 0 ? runs / 4 : 1) == 0) PrintResources(i);
    if (i < runs) ExecuteAndWait(child, "", ShowNormal);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::printf("usage: %s latency|cpu|handles <child.exe> <count>\n", argv[0]);
    return 2;
  }
  TApplication application;
  Application = &application;
  application.Initialize();
  const std::string mode = argv[1];
  const std::string child = argv[2];
  const int count = std::atoi(argv[3]);
  int result = 2;
  if (mode == "latency") result = Latency(child, count);
  if (mode == "cpu") result = Cpu(child, count);
  if (mode == "handles") result = Handles(child, count);
  Application = nullptr;
  return result;
}
