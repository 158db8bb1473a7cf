// Measures how long programs take from their start until their menu is
// fully drawn on the screen, as the user sees it: the first moment the
// screen over the menu's window shows the menu's final picture. The first
// visible window titled as the menu is no end point: the program's taskbar
// entry, an empty window with the menu's title, shows before the menu's
// form and controls are made.
//
//   testprog_measure_startup <runs> <title> <program.exe>...
//
// The pointer goes to the screen's top left corner first, out of every
// menu's way (a control under it is drawn hot, which is the pointer's
// doing, not the start-up's). Each program then runs once uncounted: the
// menu is its largest visible window titled <title>, and its final
// picture the screen over that window once it has stayed the same for
// StillMs. Then the counted rounds, the programs taking turns (another one
// first each round) so that all see the same state of the machine: each
// run polls about every millisecond, reads the screen over the final
// rectangle once the menu's window shows, stops the clock when it equals
// the final picture, closes the menu (as the close box does) and waits for
// the program to end.
//
// The screen is read through the screen's device context, which under Wine
// reads the X server: a program's drawing reaches it when the program
// flushes its window surfaces, as it goes idle, so this is what is shown.
//
// Prints every run, then each program's median and fastest run with their
// ratios to the last program's (the floor).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double StillMs = 600, LimitMs = 30000;

double Now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

// The largest visible window of the process titled as the menu; a 0 x 0
// one (the taskbar entry) is never the menu.
struct TFind {
  DWORD Pid;
  const char* Title;
  HWND Menu = nullptr;
  long Area = 0;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<TFind*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != find->Pid || !IsWindowVisible(window)) return TRUE;
  char title[256] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::strcmp(title, find->Title) != 0) return TRUE;
  RECT r;
  GetWindowRect(window, &r);
  const long area = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  if (area > find->Area) {
    find->Menu = window;
    find->Area = area;
  }
  return TRUE;
}

HWND MenuOf(DWORD pid, const char* title) {
  TFind find{pid, title};
  EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&find));
  return find.Menu;
}

// The screen over a rectangle, read into a 32-bit bitmap of its own.
class TScreenArea {
 public:
  explicit TScreenArea(const RECT& r) : FRect(r) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right - r.left;
    info.bmiHeader.biHeight = -(r.bottom - r.top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    if (FBitmap && FDC) SelectObject(FDC, FBitmap);
  }
  ~TScreenArea() {
    if (FDC) DeleteDC(FDC);
    if (FBitmap) DeleteObject(FBitmap);
  }
  TScreenArea(const TScreenArea&) = delete;
  TScreenArea& operator=(const TScreenArea&) = delete;

  bool Ok() const { return FBitmap && FDC; }
  size_t Size() const { return static_cast<size_t>(FRect.right - FRect.left) * (FRect.bottom - FRect.top) * 4; }
  const unsigned char* Bits() const { return FBits; }
  void Read() {
    HDC screen = GetDC(nullptr);
    BitBlt(FDC, 0, 0, FRect.right - FRect.left, FRect.bottom - FRect.top, screen, FRect.left, FRect.top, SRCCOPY);
    GdiFlush();
    ReleaseDC(nullptr, screen);
  }

 private:
  RECT FRect;
  HBITMAP FBitmap = nullptr;
  HDC FDC = nullptr;
  unsigned char* FBits = nullptr;
};

class TRun {
 public:
  TRun(const std::string& program, const char* title) {
    const std::string folder = program.substr(0, program.find_last_of('\\'));
    std::string commandLine = "\"" + program + "\" \"" + title + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    Start = Now();
    FStarted = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                              &FProcess) != 0;
    if (!FStarted) std::fprintf(stderr, "cannot start %s: error %lu\n", program.c_str(), GetLastError());
  }
  // Closes the menu, as the close box does, and waits for the program.
  ~TRun() {
    if (!FStarted) return;
    if (Menu) PostMessageA(Menu, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(FProcess.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(FProcess.hProcess, 1);
    CloseHandle(FProcess.hThread);
    CloseHandle(FProcess.hProcess);
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  bool Started() const { return FStarted; }
  DWORD Pid() const { return FProcess.dwProcessId; }
  // Waits a millisecond; false once the program has ended.
  bool Wait() const { return WaitForSingleObject(FProcess.hProcess, 1) != WAIT_OBJECT_0; }

  double Start = 0;
  HWND Menu = nullptr;

 private:
  PROCESS_INFORMATION FProcess = {};
  bool FStarted = false;
};

struct TProgram {
  std::string Path;
  RECT Rect = {};
  std::vector<unsigned char> Final;  // the final picture
  std::vector<double> Times;
};

// The uncounted run: the menu's rectangle and final picture.
bool Learn(TProgram& program, const char* title) {
  TRun run(program.Path, title);
  if (!run.Started()) return false;
  while (!run.Menu && Now() - run.Start < LimitMs) {
    run.Menu = MenuOf(run.Pid(), title);
    if (!run.Menu && !run.Wait()) return false;
  }
  if (!run.Menu) return false;
  Sleep(200);
  GetWindowRect(run.Menu, &program.Rect);
  TScreenArea screen(program.Rect);
  if (!screen.Ok()) return false;
  screen.Read();
  program.Final.assign(screen.Bits(), screen.Bits() + screen.Size());
  for (double still = Now(); Now() - run.Start < LimitMs;) {
    Sleep(50);
    screen.Read();
    if (std::memcmp(screen.Bits(), program.Final.data(), program.Final.size()) != 0) {
      program.Final.assign(screen.Bits(), screen.Bits() + screen.Size());
      still = Now();
    } else if (Now() - still >= StillMs) {
      return true;
    }
  }
  return false;
}

// Milliseconds until the final picture was on the screen, or -1.
double OneRun(const TProgram& program, const char* title) {
  TScreenArea screen(program.Rect);
  if (!screen.Ok()) return -1;
  TRun run(program.Path, title);
  if (!run.Started()) return -1;
  while (Now() - run.Start < LimitMs) {
    if (!run.Menu) run.Menu = MenuOf(run.Pid(), title);
    if (run.Menu) {
      screen.Read();
      if (std::memcmp(screen.Bits(), program.Final.data(), program.Final.size()) == 0) return Now() - run.Start;
    }
    if (!run.Wait()) break;
  }
  return -1;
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
  std::vector<TProgram> programs;
  for (int i = 3; i < argc; ++i) {
    programs.emplace_back();
    programs.back().Path = argv[i];
  }
  SetCursorPos(0, 0);
  for (TProgram& program : programs) {
    if (!Learn(program, title)) {
      std::printf("%s: no window titled \"%s\" that stays the same on the screen\n", program.Path.c_str(), title);
      return 1;
    }
  }
  for (int run = 0; run < runs; ++run) {
    // Each round another program goes first.
    for (size_t k = 0; k < programs.size(); ++k) {
      TProgram& program = programs[(run + k) % programs.size()];
      const double ms = OneRun(program, title);
      if (ms < 0) {
        std::printf("%s: its final picture was not on the screen within %.0f s\n", program.Path.c_str(),
                    LimitMs / 1000);
        return 1;
      }
      program.Times.push_back(ms);
    }
    std::printf("run %2d:", run + 1);
    for (const TProgram& program : programs)
      std::printf("  %s %.1f ms", Name(program.Path).c_str(), program.Times.back());
    std::printf("\n");
    std::fflush(stdout);
  }
  const std::vector<double>& floorTimes = programs.back().Times;
  const double floor = Median(floorTimes);
  const double fastestFloor = *std::min_element(floorTimes.begin(), floorTimes.end());
  std::printf("\nstart to menu drawn, %d runs each (the fastest run is less disturbed by a busy machine):\n", runs);
  for (const TProgram& program : programs) {
    const double fastest = *std::min_element(program.Times.begin(), program.Times.end());
    std::printf("  %-28s median %7.1f ms (ratio %.3f)   fastest %7.1f ms (ratio %.3f)\n", Name(program.Path).c_str(),
                Median(program.Times), Median(program.Times) / floor, fastest, fastest / fastestFloor);
  }
  return 0;
}
