#include "actions/OpenDocumentRunner.h"

#include <exception>
#include <memory>

#include "actions/OpenDocumentTarget.h"
#include "actions/ThreadExec.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/Thread.h"

namespace {
class TOpenDocumentThread : public TThread {
 public:
  TOpenDocumentThread(const std::string& target, bool wait) : Target(target), Wait(wait) {
    SetPriority(ThreadPriority::BelowNormal);
  }

  const std::string Target;
  const bool Wait;
  bool Opened = false;  // written by the worker, read once it has ended

 protected:
  void Execute() override {
    Platform::TProcessInformation process;
    Opened = Platform::OpenWithShell(Target, process);
    if (Opened && Wait && process.Process.Get())
      Platform::WaitForSingleObject(process.Process.Get(), Platform::Infinite);
  }
};
}  // namespace

bool OpenDocument(const std::string& target, bool wait) {
  if (OpenKindOf(target) == TOpenKind::Refused) return false;
  std::unique_ptr<TOpenDocumentThread> thread(new TOpenDocumentThread(target, wait));
  bool finished = false;
  thread->OnTerminate = [&finished](TThread*) { finished = true; };
  thread->Resume();
  // The waiting loop of the process runner. An error of message processing
  // does not end it: the worker's completion call still refers to this
  // frame, so the loop goes on until it has run, and the error passes on
  // after.
  std::exception_ptr error;
  while (!finished) {
    try {
      Platform::Sleep(RunnerPollMilliseconds);
      Application->ProcessMessages();
    } catch (...) {
      if (!error) error = std::current_exception();
      Platform::CheckSynchronize();
    }
  }
  const bool opened = thread->Opened;
  thread.reset();
  if (error) std::rethrow_exception(error);
  return opened;
}
