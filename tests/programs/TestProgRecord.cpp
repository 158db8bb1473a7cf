// A program for the tests to start. It appends what it was given to a
// record file (command line, current folder, show command, chosen
// environment variables, times), optionally waits, and exits with a chosen
// code. Built as a console program (testprog_record) and as a GUI program
// without a window (testprog_record_gui).
//
// Settings come from a file beside the program, named like it with the
// extension ".cfg", so that the command line stays exactly what the starter
// made it. Lines, all optional:
//   record=<file>    where to append (default: the program's path, ".log")
//   delay=<ms>       time to wait before exiting
//   exit=<code>      the exit code (default 0)
//   env=<A>,<B>      environment variables to record
// Each run appends one block: "start=", "cmdline=", "cwd=", "show=",
// "env.<A>=" lines at once, then "end=" right before it exits. Times are
// microseconds of the performance counter, comparable between processes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/programs/TestProgCommon.h"

namespace {

std::string ReadEnvironment(const std::string& name) {
  char buffer[32768];
  const DWORD n = GetEnvironmentVariableA(name.c_str(), buffer, sizeof buffer);
  if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return "(unset)";
  return std::string(buffer, n < sizeof buffer ? n : 0);
}

int Run() {
  const TestProg::Settings settings = TestProg::LoadSettings();
  const std::string record = settings.Get("record", TestProg::OwnPathWithExtension(".log"));

  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  std::string block = "start=" + TestProg::NowMicroseconds() + "\n";
  block += "pid=" + std::to_string(GetCurrentProcessId()) + "\n";
  block += "cmdline=" + std::string(GetCommandLineA()) + "\n";
  block += "cwd=" + TestProg::CurrentDir() + "\n";
  block += "show=" + std::to_string((startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1) + "\n";
  std::string names = settings.Get("env", "");
  while (!names.empty()) {
    const size_t comma = names.find(',');
    const std::string name = names.substr(0, comma);
    block += "env." + name + "=" + ReadEnvironment(name) + "\n";
    names = comma == std::string::npos ? "" : names.substr(comma + 1);
  }
  TestProg::Append(record, block);

  Sleep(static_cast<DWORD>(std::atoi(settings.Get("delay", "0").c_str())));
  const int code = static_cast<int>(std::strtoul(settings.Get("exit", "0").c_str(), nullptr, 0));
  TestProg::Append(record, "end=" + TestProg::NowMicroseconds() + "\nexit=" + std::to_string(code) + "\n");
  return code;
}

}  // namespace

#ifdef TESTPROG_GUI
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Run(); }
#else
int main() { return Run(); }
#endif
