// Headless processes: every start is recorded, and each fake process is a
// small state (running, idle, exited) that tests move along. The runner's
// worker waits on it exactly as it would on a real process handle.
#include "platform/Process.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/Shell.h"
#include "platform/headless/MachineReset.h"
#include "platform/headless/ProcessControls.h"

namespace {

const std::thread::id MainThreadId = std::this_thread::get_id();
constexpr uint32_t StillActive = 259;

struct FakeProcess {
  bool Exited = false;
  bool Idle = false;
  bool WaitsFail = false;
  bool Console = false;  // no input queue: idle waits fail
  int Waiters = 0;       // threads blocked in a wait on it
  uint32_t ExitCode = StillActive;
};

struct ProcessTable {
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<Headless::ProcessStart> Starts;
  std::vector<FakeProcess> Processes;  // one per start, failed ones too
  std::set<std::string> FailingCommandLines;
  std::set<std::string> ConsoleCommandLines;
  std::set<std::string> ElevatedCommandLines;
  std::set<std::string> NoProcessTargets;
  std::set<std::string> NoProgramTargets;
  bool RefuseConsent = false;
  bool Hold = false;
  std::set<uintptr_t> OpenHandles;
  std::vector<std::string> Closed;
};
ProcessTable& Table() {
  static ProcessTable table;
  return table;
}

// Handles encode the start's index: even values are processes, odd ones
// their threads; 0 stays the null handle.
void* ProcessHandleOf(size_t index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(index * 2 + 2)); }
void* ThreadHandleOf(size_t index) { return reinterpret_cast<void*>(static_cast<uintptr_t>(index * 2 + 3)); }
bool IsProcessHandle(void* handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  return value >= 2 && value % 2 == 0 && (value - 2) / 2 < Table().Processes.size();
}
// A handle that is open, of a process or of its thread.
bool IsOpenHandle(void* handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  return value >= 2 && (value - 2) / 2 < Table().Processes.size() && Table().OpenHandles.count(value) != 0;
}
size_t IndexOf(void* handle) { return (reinterpret_cast<uintptr_t>(handle) - 2) / 2; }
FakeProcess& ProcessOf(void* handle) { return Table().Processes[IndexOf(handle)]; }

// What the system refuses to start before looking for a program: nothing
// but blanks.
bool IsBlank(const std::string& commandLine) { return commandLine.find_first_not_of(" \t") == std::string::npos; }

// Waits on process index until done holds, counted as one of its waiters.
template <class Predicate>
uint32_t WaitUntil(std::unique_lock<std::mutex>& lock, size_t index, uint32_t milliseconds, Predicate done) {
  ++Table().Processes[index].Waiters;
  Table().Changed.notify_all();
  bool ended = true;
  if (milliseconds == Platform::Infinite)
    Table().Changed.wait(lock, done);
  else
    ended = Table().Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
  --Table().Processes[index].Waiters;
  return ended ? 0 : Platform::WaitTimeout;
}

}  // namespace

namespace Platform {

bool CloseHandle(void* handle) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if (!Table().OpenHandles.erase(value)) return false;
  Table().Closed.push_back((value % 2 == 0 ? "process " : "thread ") + std::to_string((value - 2) / 2));
  return true;
}

namespace {
// Records one start and makes its fake process; on success info owns the
// process handle (unless handed none) and, unless the start went through
// the shell, the thread's.
bool RecordStart(const std::string& commandLine, uint16_t showCommand, bool throughShell, uint32_t failure,
                 TProcessInformation& info, bool opened = false, bool handBack = true) {
  std::unique_lock<std::mutex> lock(Table().Lock);
  const bool created = failure == 0;
  const size_t index = Table().Starts.size();
  Table().Starts.push_back(Headless::ProcessStart{commandLine, showCommand, created,
                                                  std::this_thread::get_id() == MainThreadId, throughShell, opened});
  FakeProcess process;
  process.Console = Table().ConsoleCommandLines.count(commandLine) != 0;
  if (!Table().Hold) {
    process.Exited = true;
    process.ExitCode = 0;
  }
  Table().Processes.push_back(process);
  Table().Changed.notify_all();
  if (!created) {
    info.Error = failure;
    return false;
  }
  if (!handBack) return true;
  Table().OpenHandles.insert(reinterpret_cast<uintptr_t>(ProcessHandleOf(index)));
  if (!throughShell) Table().OpenHandles.insert(reinterpret_cast<uintptr_t>(ThreadHandleOf(index)));
  lock.unlock();
  info.Process = THandle(ProcessHandleOf(index));
  if (!throughShell) info.Thread = THandle(ThreadHandleOf(index));
  return true;
}
}  // namespace

bool StartProcess(const std::string& commandLine, uint16_t showCommand, TProcessInformation& info) {
  uint32_t failure = 0;
  {
    std::lock_guard<std::mutex> lock(Table().Lock);
    if (Table().FailingCommandLines.count(commandLine) != 0 || IsBlank(commandLine))
      failure = ErrorFileNotFound;
    else if (Table().ElevatedCommandLines.count(commandLine) != 0)
      failure = ErrorElevationRequired;
  }
  return RecordStart(commandLine, showCommand, false, failure, info);
}

bool StartProcessWithConsent(const std::string& exePath, const std::string& params, uint16_t showCommand,
                             TProcessInformation& info) {
  // Recorded with the command line the program would see.
  const std::string commandLine = "\"" + exePath + "\"" + (params.empty() ? "" : " " + params);
  uint32_t failure = 0;
  {
    std::lock_guard<std::mutex> lock(Table().Lock);
    if (Table().RefuseConsent)
      failure = ErrorCancelled;
    else if (Table().FailingCommandLines.count(commandLine) != 0 || exePath.empty())
      failure = ErrorFileNotFound;
  }
  return RecordStart(commandLine, showCommand, true, failure, info);
}

bool OpenWithShell(const std::string& target, TProcessInformation& info) {
  uint32_t failure = 0;
  bool process = true;
  {
    std::lock_guard<std::mutex> lock(Table().Lock);
    if (Table().FailingCommandLines.count(target) != 0 || target.empty())
      failure = ErrorFileNotFound;
    else if (Table().NoProgramTargets.count(target) != 0)
      failure = ErrorNoAssociation;
    else if (Table().ElevatedCommandLines.count(target) != 0 && Table().RefuseConsent)
      failure = ErrorCancelled;
    process = Table().NoProcessTargets.count(target) == 0;
  }
  // SW_SHOWNORMAL, as the shell is asked.
  return RecordStart(target, 1, true, failure, info, true, process);
}

// A process handle, and the handle of its (only) thread, are signalled
// once the process has exited.
uint32_t WaitForSingleObject(void* handle, uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(Table().Lock);
  if (!IsOpenHandle(handle)) return WaitFailed;
  const size_t index = IndexOf(handle);
  const uint32_t result = WaitUntil(lock, index, milliseconds, [&] {
    const FakeProcess& p = Table().Processes[index];
    return p.Exited || p.WaitsFail;
  });
  return Table().Processes[index].WaitsFail ? WaitFailed : result;
}

uint32_t WaitForInputIdle(void* process, uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(Table().Lock);
  if (!IsProcessHandle(process) || !Table().OpenHandles.count(reinterpret_cast<uintptr_t>(process))) return WaitFailed;
  const size_t index = (reinterpret_cast<uintptr_t>(process) - 2) / 2;
  // Console programs have no input queue to wait for, and a program that
  // has exited has none left: the wait fails at once. (One that exits
  // while the wait runs ends it with 0.)
  if (Table().Processes[index].Console || Table().Processes[index].Exited) return WaitFailed;
  const uint32_t result = WaitUntil(lock, index, milliseconds, [&] {
    const FakeProcess& p = Table().Processes[index];
    return p.Idle || p.Exited || p.WaitsFail;
  });
  return Table().Processes[index].WaitsFail ? WaitFailed : result;
}

bool GetExitCodeProcess(void* process, uint32_t& exitCode) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  if (!IsProcessHandle(process) || !Table().OpenHandles.count(reinterpret_cast<uintptr_t>(process))) return false;
  exitCode = ProcessOf(process).ExitCode;
  return true;
}

}  // namespace Platform

namespace Headless {

void ResetProcesses() {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().Starts.clear();
  Table().Processes.clear();
  Table().FailingCommandLines.clear();
  Table().ConsoleCommandLines.clear();
  Table().ElevatedCommandLines.clear();
  Table().NoProcessTargets.clear();
  Table().NoProgramTargets.clear();
  Table().RefuseConsent = false;
  Table().Hold = false;
  Table().OpenHandles.clear();
  Table().Closed.clear();
  Table().Changed.notify_all();
}

std::vector<ProcessStart> ProcessStarts() {
  std::lock_guard<std::mutex> lock(Table().Lock);
  return Table().Starts;
}

bool WaitForProcessStarts(int count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(Table().Lock);
  return Table().Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return static_cast<int>(Table().Starts.size()) >= count; });
}

void FailProcessStartOf(const std::string& commandLine) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().FailingCommandLines.insert(commandLine);
}

void RequireElevationFor(const std::string& commandLine) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().ElevatedCommandLines.insert(commandLine);
}

void RefuseConsent(bool refuse) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().RefuseConsent = refuse;
}

void OpenWithoutProcess(const std::string& target) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().NoProcessTargets.insert(target);
}

void NoProgramFor(const std::string& target) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().NoProgramTargets.insert(target);
}

void MarkConsoleProgram(const std::string& commandLine) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().ConsoleCommandLines.insert(commandLine);
}

void HoldProcesses(bool hold) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().Hold = hold;
}

void ExitProcess(int index, uint32_t exitCode) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  FakeProcess& p = Table().Processes.at(static_cast<size_t>(index));
  p.Exited = true;
  p.ExitCode = exitCode;
  Table().Changed.notify_all();
}

void MakeProcessIdle(int index) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().Processes.at(static_cast<size_t>(index)).Idle = true;
  Table().Changed.notify_all();
}

void FailProcessWaits(int index) {
  std::lock_guard<std::mutex> lock(Table().Lock);
  Table().Processes.at(static_cast<size_t>(index)).WaitsFail = true;
  Table().Changed.notify_all();
}

bool WaitForProcessWaiters(int index, int count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(Table().Lock);
  return Table().Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return static_cast<size_t>(index) < Table().Processes.size() &&
           Table().Processes[static_cast<size_t>(index)].Waiters >= count;
  });
}

int OpenProcessHandleCount() {
  std::lock_guard<std::mutex> lock(Table().Lock);
  return static_cast<int>(Table().OpenHandles.size());
}

std::vector<std::string> ClosedProcessHandles() {
  std::lock_guard<std::mutex> lock(Table().Lock);
  return Table().Closed;
}

}  // namespace Headless
