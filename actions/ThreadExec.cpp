#include "actions/ThreadExec.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Thread.h"

std::string BuildCommandLine(const std::string& exePath, const std::string& params) {
  std::string commandLine = "\"" + exePath + "\"";
  if (!params.empty()) commandLine += " " + params;
  return commandLine;
}

TThreadExecInternal::TThreadExecInternal(const std::string& exePath, const std::string& params, uint16_t showCommand,
                                         bool wait)
    : TThread(), ExePath(exePath), Params(params), Wait(wait), ShowCommand(showCommand) {
  SetPriority(ThreadPriority::BelowNormal);
}

TThreadExecInternal::~TThreadExecInternal() = default;

void TThreadExecInternal::Execute() {
  Platform::TProcessInformation process;
  // No application name: the system takes the program from the quoted
  // first token, so a path with spaces cannot be misread.
  const uint16_t show = static_cast<uint16_t>(ShowCommand & 0xFFFF);
  Started = Platform::StartProcess(BuildCommandLine(ExePath, Params), show, process);
  // A program that asks for administrator rights (every setup program whose
  // manifest says so, and on Windows any unmanifested 32-bit program named
  // like an installer) cannot be created directly under User Account
  // Control. Only then, the shell starts it and asks the user for consent;
  // the wait is the same, and a refused prompt is a failed start.
  if (!Started && process.Error == Platform::ErrorElevationRequired)
    Started = Platform::StartProcessWithConsent(ExePath, Params, show, process);
  if (!Started) return;
  if (Wait) {
    if (Platform::WaitForSingleObject(process.Process.Get(), Platform::Infinite) != Platform::WaitFailed)
      Platform::GetExitCodeProcess(process.Process.Get(), ExitCode);
  } else {
    // Returns as soon as the program waits for input; it runs on alone.
    // Console programs have no input queue, and the wait fails at once.
    ExitCode = Platform::WaitForInputIdle(process.Process.Get(), Platform::Infinite) == Platform::WaitFailed
                   ? IdleWaitFailedExitCode
                   : 0;
  }
  process.Thread.Close();
  process.Process.Close();
}

TThreadExec::TThreadExec(const std::string& exePath, const std::string& params, uint16_t showCommand, bool wait)
    : Thread(new TThreadExecInternal(exePath, params, showCommand, wait)) {
  // The handler is in place before the worker can run, so its end cannot
  // go unnoticed.
  Thread->OnTerminate = [this](TThread* sender) { ThreadTerminated(sender); };
  Thread->Resume();
}

TThreadExec::~TThreadExec() {
  // Normally the worker has finished by now. When an error ended the
  // caller's waiting loop early, the program still runs: wait for it as
  // that loop would have, with messages flowing, so the windows stay alive,
  // and free the worker only once its completion call has run, since that
  // call still refers to this object. An error raised by message
  // processing here has nowhere to go; the queued calls then run directly,
  // and the waiting goes on.
  while (!Finished) {
    try {
      WaitUntilFinished(*this);
    } catch (...) {
      Platform::CheckSynchronize();
    }
  }
  Thread.reset();
}

void TThreadExec::ThreadTerminated(TThread* sender) {
  // Runs on the main thread after the worker has written its fields; the
  // thread class's hand-over orders the accesses.
  const auto* worker = static_cast<const TThreadExecInternal*>(sender);
  Started = worker->Started;
  ExitCode = worker->ExitCode;
  Finished = true;
}

void WaitUntilFinished(const TThreadExec& exec) {
  while (!exec.Finished) {
    Platform::Sleep(RunnerPollMilliseconds);
    Application->ProcessMessages();
  }
}

void RunProgram(const std::string& exePath, const std::string& params, uint16_t showCommand, bool wait) {
  // Freed also when an error passes; the destructor waits for the worker.
  std::unique_ptr<TThreadExec> exec(new TThreadExec(exePath, params, showCommand, wait));
  WaitUntilFinished(*exec);
}

void ExecuteAndWait(const std::string& exePath, const std::string& params, uint16_t showCommand) {
  RunProgram(exePath, params, showCommand, true);
}
