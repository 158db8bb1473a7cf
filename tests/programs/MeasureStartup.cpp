// Measures how long programs take from their start until their dialog is
// visible: starts each in turn, polls every millisecond for a visible
// top-level window of its process with the given title, closes that window
// (as the close box does) and waits for the program to end. The programs
// take turns, so that both see the same state of the machine.
//
//   testprog_measure_startup <runs> <title> <program.exe>...
//
// Prints every run, then each program's median and fastest run with their
// ratios to the last program's (the floor).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TFind {
  DWORD Pid;
  const char* Title;
  HWND Found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<TFind*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != find->Pid || !IsWindowVisible(window)) return TRUE;
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string(title) != find->Title) return TRUE;
  find->Found = window;
  return FALSE;
}

double Now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

// Milliseconds until the dialog was visible, or -1.
double OneRun(const std::string& program, const char* title) {
  std::string folder = program.substr(0, program.find_last_of('\\'));
  std::string commandLine = "\"" + program + "\" \"" + title + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const double start = Now();
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", program.c_str(), GetLastError());
    return -1;
  }
  TFind find{process.dwProcessId, title, nullptr};
  double elapsed = -1;
  while (Now() - start < 30000) {
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&find));
    if (find.Found) {
      elapsed = Now() - start;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (find.Found) PostMessageA(find.Found, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Name(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <runs> <title> <program.exe>...\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const char* title = argv[2];
  const std::vector<std::string> programs(argv + 3, argv + argc);
  std::vector<std::vector<double>> times(programs.size());
  // One run of each first, not counted: the first start of a program
  // reads it from the disk.
  for (const std::string& program : programs) OneRun(program, title);
  for (int run = 0; run < runs; ++run) {
    std::printf("run %2d:", run + 1);
    for (size_t i = 0; i < programs.size(); ++i) {
      const double ms = OneRun(programs[i], title);
      if (ms < 0) {
        std::printf("\n%s: no visible dialog titled \"%s\"\n", programs[i].c_str(), title);
        return 1;
      }
      times[i].push_back(ms);
      std::printf("  %s %.1f ms", Name(programs[i]).c_str(), ms);
    }
    std::printf("\n");
  }
  const double floor = Median(times.back());
  const double fastestFloor = *std::min_element(times.back().begin(), times.back().end());
  std::printf("\nstart to dialog visible, %d runs each (the fastest run is less disturbed by a busy machine):\n",
              runs);
  for (size_t i = 0; i < programs.size(); ++i) {
    const double fastest = *std::min_element(times[i].begin(), times[i].end());
    std::printf("  %-28s median %7.1f ms (ratio %.3f)   fastest %7.1f ms (ratio %.3f)\n", Name(programs[i]).c_str(),
                Median(times[i]), Median(times[i]) / floor, fastest, fastest / fastestFloor);
  }
  return 0;
}
