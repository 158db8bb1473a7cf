// A GUI program for the tests to start: it opens a window, pumps messages
// (so it becomes input-idle) and stays until its window is closed or a
// time limit passes. Its window is titled "testprog_idle <pid>".
//
// Settings, in the ".cfg" file beside it (see TestProgCommon.h):
//   record=<file>   where to append (default: the program's path, ".log")
//   busy=<ms>       time to spend before creating the window (not idle yet)
//   lifetime=<ms>   when to leave on its own (default 60000)
// It appends "start=", "pid=", "cmdline=", "cwd=" when it starts, "idle="
// when its window is up, and "end=" when it leaves.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/programs/TestProgCommon.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_TIMER) {
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  const TestProg::Settings settings = TestProg::LoadSettings();
  const std::string record = settings.Get("record", TestProg::OwnPathWithExtension(".log"));
  TestProg::Append(record, "start=" + TestProg::NowMicroseconds() + "\npid=" + std::to_string(GetCurrentProcessId()) +
                               "\ncmdline=" + GetCommandLineA() + "\ncwd=" + TestProg::CurrentDir() + "\n");
  Sleep(static_cast<DWORD>(std::atoi(settings.Get("busy", "0").c_str())));

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "TestProgIdle";
  RegisterClassA(&windowClass);
  const std::string title = "testprog_idle " + std::to_string(GetCurrentProcessId());
  HWND window = CreateWindowExA(0, "TestProgIdle", title.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                                nullptr, instance, nullptr);
  ShowWindow(window, show);
  SetTimer(window, 1, static_cast<UINT>(std::atoi(settings.Get("lifetime", "60000").c_str())), nullptr);
  TestProg::Append(record, "idle=" + TestProg::NowMicroseconds() + "\n");

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  TestProg::Append(record, "end=" + TestProg::NowMicroseconds() + "\n");
  return 0;
}
