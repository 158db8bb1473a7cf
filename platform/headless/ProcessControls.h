#pragma once
// Test controls of the headless processes. By default a fake program ends
// as soon as it starts (exit code 0); a test that holds processes decides
// when each one becomes idle or exits, and with what code.
#include <cstdint>
#include <string>
#include <vector>

namespace Headless {

struct ProcessStart {
  std::string CommandLine;
  uint16_t ShowCommand;
  bool Created;               // false when the start was made to fail
  bool OnMainThread;          // which thread asked for the start
  bool ThroughShell = false;  // started by StartProcessWithConsent or opened by OpenWithShell
  bool Opened = false;        // opened by OpenWithShell: CommandLine is the target as given
};
// Every start asked for, in order; indexes below refer to this list.
std::vector<ProcessStart> ProcessStarts();
// Blocks the caller until at least count starts were asked for; false
// after timeoutMs.
bool WaitForProcessStarts(int count, int timeoutMs = 10000);

// Starts whose command line equals this one fail with
// ERROR_ELEVATION_REQUIRED, as for a program that asks for administrator
// rights; the shell then starts it (the user consents unless refused).
void RequireElevationFor(const std::string& commandLine);
// The user refuses every consent prompt: shell starts fail (ERROR_CANCELLED),
// and so do opens of targets whose program asks for administrator rights
// (named by RequireElevationFor; they open when the user consents).
void RefuseConsent(bool refuse);
// Opens of this target (as OpenWithShell is given it) succeed without a
// process, as when a program already running takes the document.
void OpenWithoutProcess(const std::string& target);
// Opens of this target fail with ERROR_NO_ASSOCIATION, as for a kind no
// program is registered for (after the user closed the shell's choice).
// A target named by FailProcessStartOf fails as a missing file.
void NoProgramFor(const std::string& target);
// Starts whose command line equals this one fail, as for a missing file.
// A command line of nothing but blanks always fails.
void FailProcessStartOf(const std::string& commandLine);
// Starts whose command line equals this one make console programs: they
// have no input queue, so WaitForInputIdle fails at once (WAIT_FAILED),
// before and after they exit.
void MarkConsoleProgram(const std::string& commandLine);
// While held, new processes run until ExitProcess; otherwise they have
// exited with code 0 as soon as they were created.
void HoldProcesses(bool hold);
// Ends a held process with the code; waits on it, or on its thread, return.
void ExitProcess(int index, uint32_t exitCode);
// The process now waits for input: WaitForInputIdle returns 0 (until it
// exits; on an exited process the wait fails).
void MakeProcessIdle(int index);
// Every wait on the process, pending or later, returns WAIT_FAILED.
void FailProcessWaits(int index);
// Blocks the caller until at least count threads wait on the process (in
// WaitForSingleObject or WaitForInputIdle); false after timeoutMs. Lets a
// test act while a wait is under way rather than before it began.
bool WaitForProcessWaiters(int index, int count = 1, int timeoutMs = 10000);
// Process and thread handles handed out and not yet closed.
int OpenProcessHandleCount();
// Handles closed, in the order they were closed: "thread 0", "process 0".
std::vector<std::string> ClosedProcessHandles();

}  // namespace Headless
