#include "actions/ThreadExec.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Process.h"

std::string BuildCommandLine(const std::string& exePath, const std::string& params) {
  std::string commandLine = "\"" + exePath + "\"";
  if (!params.empty()) commandLine += " " + params;
  return commandLine;
}

TThreadExecInternal::TThreadExecInternal(const std::string& ExePath, const std::string& Params, uint16_t ShowCommand,
                                         bool Wait)
    : TThread(), ExePath(ExePath), Params(Params), Wait(Wait), ShowCommand(ShowCommand) {
  SetPriority(ThreadPriority::BelowNormal);
}

void TThreadExecInternal::Execute() {
  Platform::TProcessInformation process;
  // No application name: the system takes the program from the quoted
  // first token, so a path with spaces cannot be misread.
  Started =
      Platform::StartProcess(BuildCommandLine(ExePath, Params), static_cast<uint16_t>(ShowCommand & 0xFFFF), process);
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

TThreadExec::TThreadExec(const std::string& ExePath, const std::string& Params, uint16_t ShowCommand, bool Wait)
    : Thread(new TThreadExecInternal(ExePath, Params, ShowCommand, Wait)) {
  // The handler is in place before the worker can run, so its end cannot
  // go unnoticed.
  Thread->OnTerminate = [this](TThread* Sender) { ThreadTerminated(Sender); };
  Thread->Resume();
}

TThreadExec::~TThreadExec() {
  // Freeing the worker waits for its thread to end (TThread's destructor
  // calls WaitFor, which on the main thread also runs a handler still
  // queued), so the worker never outlives this object.
  Thread.reset();
}

void TThreadExec::ThreadTerminated(TThread*) {
  // Runs on the main thread after the worker has written its fields; the
  // thread class's hand-over orders the accesses.
  Started = Thread->Started;
  ExitCode = Thread->ExitCode;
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

void ExecuteAndWait(const std::string& ExePath, const std::string& Params, uint16_t ShowCommand) {
  RunProgram(ExePath, Params, ShowCommand, true);
}
