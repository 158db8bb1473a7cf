#pragma once
// The process runner: starts a program on a worker thread and lets the main
// thread wait for it without freezing the windows.
//
// How it works: TThreadExec creates a TThreadExecInternal worker (suspended,
// one step below normal priority), points the worker's OnTerminate at
// itself and resumes it. The worker starts the program and waits for its
// exit (or, in idle mode, until it waits for input), then ends; the thread
// class runs OnTerminate on the main thread while that thread processes
// messages, and ThreadTerminated copies the results and sets Finished.
// Callers poll Finished in 55 ms slices with messages processed between
// them (WaitUntilFinished), so windows stay responsive and a click may even
// start a second runner from inside the first one's loop.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Thread.h"

// SW_SHOWNORMAL: the show command every caller passes.
constexpr uint16_t ShowNormal = 1;
// The exit code of an idle wait that failed (the largest signed 32-bit
// value; WaitForInputIdle fails at once for console programs).
constexpr uint32_t IdleWaitFailedExitCode = 2147483647u;
// The slice the waiting loops sleep between two passes of message processing.
constexpr uint32_t RunnerPollMilliseconds = 55;

// The command line of a started program: the path in double quotes, then
// one space and the parameters when there are any. Nothing is trimmed,
// escaped or expanded.
std::string BuildCommandLine(const std::string& exePath, const std::string& params);

// The worker: starts the program and waits for it on its own thread.
class TThreadExecInternal : public TThread {
 public:
  // Created suspended, priority one step below normal; raises EThread when
  // the thread cannot be created or its priority set.
  TThreadExecInternal(const std::string& exePath, const std::string& params, uint16_t showCommand, bool wait);
  ~TThreadExecInternal() override;

  // Written by the worker; read on the main thread once it has ended.
  bool Started = false;
  std::string ExePath;
  std::string Params;
  bool Wait;
  uint32_t ExitCode = 0;
  uint32_t ShowCommand;  // only the low 16 bits are used

 protected:
  void Execute() override;
};

// The front object: owns one worker and learns of its end on the main thread.
class TThreadExec {
 public:
  // Returns at once; the program is started on the worker thread. Raises
  // EThread when the worker cannot be created.
  TThreadExec(const std::string& exePath, const std::string& params, uint16_t showCommand, bool wait);
  // Waits for the worker thread to end, then frees it.
  virtual ~TThreadExec();
  TThreadExec(const TThreadExec&) = delete;
  TThreadExec& operator=(const TThreadExec&) = delete;

  // The worker's OnTerminate handler; runs on the main thread.
  void ThreadTerminated(TThread* sender);

  std::unique_ptr<TThreadExecInternal> Thread;
  uint32_t ExitCode = 0;  // valid once Finished
  bool Started = false;   // valid once Finished
  bool Finished = false;  // written and read on the main thread only
};

// The waiting loop shared by every caller of the runner: while the runner
// has not finished, sleep 55 ms, then process all pending messages.
void WaitUntilFinished(const TThreadExec& exec);

// Runs one program with the runner and returns when it has exited (wait) or
// waits for input, keeping the main thread's messages flowing meanwhile.
// Whether it started and how it ended are not reported.
void RunProgram(const std::string& exePath, const std::string& params, uint16_t showCommand, bool wait);

// Runs the program and returns once it has exited.
void ExecuteAndWait(const std::string& exePath, const std::string& params, uint16_t showCommand);
