// Starting the programs under test, capturing what they write, and runs
// from start to end that answer the program's message boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rig/Rig.h"

namespace Rig {

// When the start fails, the failure is recorded at the caller's line and FProcess stays empty, so
// Running and WaitExit both give false.
Process::Process(const std::string& exe, const std::string& workDir, const std::string& args, Streams streams,
                 Here at) {
  std::string commandLine = Quoted(exe);
  if (!args.empty()) commandLine += " " + args;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (streams == Streams::Captured) {
    char name[MAX_PATH] = {};
    // With 0 as its number, GetTempFileNameA picks a free name and creates the file, which holds
    // the name until CREATE_ALWAYS opens it again below.
    GetTempFileNameA(TempFolder().c_str(), "rig", 0, name);
    FOutputPath = name;
    FOutput.Reset(CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!FOutput) ADD_FAILURE_AT(at.File, at.Line) << "cannot make the output file " << name;
    // Inheritable only while this program starts, so that no other program
    // of the test holds the file open.
    SetHandleInformation(FOutput.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = FOutput.Get();
    // Both streams share one handle and so one file position: output and errors land in the order
    // written and do not overwrite each other.
    startup.hStdError = FOutput.Get();
  }
  PROCESS_INFORMATION info = {};
  // With no application name given, the program is taken from the start of the command line, which
  // must be a writable buffer.
  const BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, streams == Streams::Captured, 0,
                                      nullptr, workDir.empty() ? nullptr : workDir.c_str(), &startup, &info);
  // Read at once, as the SetHandleInformation call below may replace the error.
  const DWORD error = GetLastError();
  if (FOutput) SetHandleInformation(FOutput.Get(), HANDLE_FLAG_INHERIT, 0);
  if (!started) {
    // Wine gives ERROR_INTERNAL_ERROR when the new process ended while Wine
    // was still setting it up, before the program's own code ran.
    ADD_FAILURE_AT(at.File, at.Line) << "cannot start " << commandLine << ": error " << error
                                     << (error == ERROR_INTERNAL_ERROR
                                             ? " (Wine could not set the process up: WINEDEBUG=err+all tells why)"
                                             : "");
    return;
  }
  TOwned<KernelHandle> thread(info.hThread);
  FProcess.Reset(info.hProcess);
  FPid = info.dwProcessId;
}

Process::~Process() {
  // The program ends before the rig's own handle closes, and the file is deleted last: it vanishes
  // only when no handle to it is left.
  Terminate();
  FOutput.Reset();
  if (!FOutputPath.empty()) DeleteFileA(FOutputPath.c_str());
}

// On a timeout, or when no process was started, exitCode is left untouched.
bool Process::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
  if (!FProcess) return false;
  if (WaitForSingleObject(FProcess.Get(), Scaled(timeoutMs)) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(FProcess.Get(), &code);
  if (exitCode) *exitCode = code;
  return true;
}

bool Process::Running() const { return FProcess && WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT; }

void Process::Terminate() {
  // A program that has already ended keeps its own exit code; 99 goes only to one that is stopped
  // here.
  if (!Running()) return;
  TerminateProcess(FProcess.Get(), 99);
  // TerminateProcess returns before the process is gone, so its end is awaited, for at most five
  // seconds.
  WaitForSingleObject(FProcess.Get(), 5000);
}

std::string Process::CapturedOutput() const { return FOutputPath.empty() ? "" : ReadWholeFile(FOutputPath); }

Outcome RunAnswering(const std::string& exe, const std::string& args, const std::string& workDir, Streams streams,
                     DWORD timeoutMs, Here at) {
  Outcome outcome;
  Process program(exe, workDir, args, streams, at);
  if (!program.Started()) return outcome;
  // A pressed box can stay on the screen for a few rounds, since Press only posts; this list keeps
  // it from being recorded and answered twice.
  std::vector<HWND> answered;
  const DWORD start = GetTickCount();
  for (;;) {
    // This short wait is also the pause between two looks at the windows.
    if (program.WaitExit(10, &outcome.ExitCode)) {
      outcome.Ended = true;
      break;
    }
    for (HWND box : TopLevelWindows(program.Pid())) {
      if (!IsMessageBox(box) || std::find(answered.begin(), answered.end(), box) != answered.end()) continue;
      // Read once its set-up is complete.
      if (!Settled(box)) continue;
      outcome.Boxes.push_back(ReadMessageBox(box));
      answered.push_back(box);
      // The default button, as Enter presses it.
      DWORD_PTR defaultId = 0;
      SendMessageTimeoutA(box, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 1000, &defaultId);
      // The high word tells whether there is a default button, the low word its id: 0x534B0001
      // means the button with id 1.
      HWND button = HIWORD(defaultId) == DC_HASDEFID ? GetDlgItem(box, LOWORD(defaultId)) : nullptr;
      if (!button) {
        const std::vector<Control> buttons = ControlsOfKind(box, ControlKind::PushButton);
        if (!buttons.empty()) button = buttons.front().Handle;
      }
      if (button) Press(button);
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > Scaled(timeoutMs)) {
      program.Terminate();
      // Fetches the exit code after the forced end; Ended stays false, which is how Describe tells
      // a timeout.
      program.WaitExit(0, &outcome.ExitCode);
      break;
    }
  }
  outcome.Output = program.CapturedOutput();
  return outcome;
}

std::string Describe(const Outcome& outcome) {
  std::string text = outcome.Ended ? "ended with exit code " + std::to_string(outcome.ExitCode)
                                   : std::string("still running at the time limit");
  for (const MessageBoxView& box : outcome.Boxes) text += "; box \"" + box.Caption + "\": \"" + box.Text + "\"";
  if (!outcome.Output.empty()) text += "; output:\n" + outcome.Output;
  return text;
}

}  // namespace Rig
