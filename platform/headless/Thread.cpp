// The headless thread class: std::thread workers whose completion handlers
// wait in a queue until the test's main thread processes messages.
#include "platform/Thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/Exceptions.h"
#include "platform/headless/MachineReset.h"
#include "platform/headless/ThreadControls.h"

namespace {

// The thread that ran the static initializers is the main thread.
const std::thread::id MainThreadId = std::this_thread::get_id();

// A queued completion handler. Done and Error point into the thread's TState, which stays alive
// because the destructor waits until the worker has returned.
struct TSyncCall {
  TThread* Thread;
  bool* Done;
  std::exception_ptr* Error;
};

// Lock guards every other member. The one Changed serves several conditions at once (a queued
// call, a handled call, a returned worker), so signals use notify_all and each waiter checks its
// own condition again.
struct TThreads {
  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<TSyncCall> Calls;
  int Live = 0;
  bool CreationFails = false;
  bool PriorityFails = false;
};
TThreads& Threads() {
  static TThreads threads;
  return threads;
}

}  // namespace

// Worker, Resumed and Priority are used without the lock, so calls that touch them must not
// overlap between threads.
struct TThread::TState {
  std::thread Worker;
  bool Resumed = false;
  bool Returned = false;  // guarded by Threads().Lock
  bool Handled = false;   // guarded by Threads().Lock
  bool Finished = false;  // guarded by Threads().Lock
  int Priority = ThreadPriority::Normal;
  std::exception_ptr Fatal;
};

struct TThreadRunner {
  static void Run(TThread* thread) {
    TThread::TState& state = *thread->FState;
    try {
      thread->Execute();
    } catch (...) {
      state.Fatal = std::current_exception();
    }
    // Finished is set before the handler is queued, so the handler already sees Finished() true
    // and can read FatalException().
    std::unique_lock<std::mutex> lock(Threads().Lock);
    state.Finished = true;
    if (thread->OnTerminate) {
      Threads().Calls.push_back(TSyncCall{thread, &state.Handled, &state.Fatal});
      Threads().Changed.notify_all();
      // Waiting releases the lock, which lets the main thread take the call and set Handled. Until
      // then the worker counts as live.
      Threads().Changed.wait(lock, [&] { return state.Handled; });
    }
    state.Returned = true;
    --Threads().Live;
    Threads().Changed.notify_all();
  }
};

TThread::TThread() : FState(new TState) {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  if (Threads().CreationFails) throw EThread("Thread error: cannot create the thread (test)");
}

TThread::~TThread() {
  // Without a worker there is nothing to join, and WaitFor would throw.
  if (!FState->Resumed) return;
  try {
    WaitFor();
  } catch (...) {
  }
  if (FState->Worker.joinable()) FState->Worker.join();
}

void TThread::Resume() {
  if (FState->Resumed) throw EThread("Thread error: the thread runs already");
  {
    // Counted before the start: a quick worker could otherwise decrement Live first and show -1. A
    // failed start takes the count back.
    std::lock_guard<std::mutex> lock(Threads().Lock);
    ++Threads().Live;
  }
  try {
    FState->Worker = std::thread(&TThreadRunner::Run, this);
  } catch (const std::system_error& e) {
    std::lock_guard<std::mutex> lock(Threads().Lock);
    --Threads().Live;
    throw EThread(std::string("Thread error: cannot start the thread: ") + e.what());
  }
  FState->Resumed = true;
}

uint32_t TThread::WaitFor() {
  if (!FState->Resumed) throw EThread("Thread error: waiting for a thread that was never resumed");
  std::unique_lock<std::mutex> lock(Threads().Lock);
  const bool onMainThread = std::this_thread::get_id() == MainThreadId;
  // Waits for Returned, not Finished, which is already true while the handler is pending. The main
  // thread must run queued handlers here, or it and the worker would wait for each other.
  while (!FState->Returned) {
    if (onMainThread && !Threads().Calls.empty()) {
      // CheckSynchronize takes the same non-recursive lock.
      lock.unlock();
      Platform::CheckSynchronize();
      lock.lock();
      continue;
    }
    Threads().Changed.wait(lock);
  }
  lock.unlock();
  // A thread cannot join itself. The result is 0 even after Execute threw; the error is kept for
  // FatalException.
  if (FState->Worker.joinable() && FState->Worker.get_id() != std::this_thread::get_id()) FState->Worker.join();
  return 0;
}

void TThread::SetPriority(int priority) {
  {
    std::lock_guard<std::mutex> lock(Threads().Lock);
    if (Threads().PriorityFails) throw EThread("Thread error: cannot set the thread's priority (test)");
  }
  // The system takes only the named levels from a process of normal
  // priority class, and refuses any other value.
  static const int Levels[] = {ThreadPriority::Idle,        ThreadPriority::Lowest,      ThreadPriority::BelowNormal,
                               ThreadPriority::Normal,      ThreadPriority::AboveNormal, ThreadPriority::Highest,
                               ThreadPriority::TimeCritical};
  bool known = false;
  for (int level : Levels) known = known || level == priority;
  if (!known) throw EThread("Thread error: cannot set the thread's priority: The parameter is incorrect (87)");
  // Only recorded for Priority(); the worker's real scheduling does not change.
  FState->Priority = priority;
}

int TThread::Priority() const { return FState->Priority; }

bool TThread::Finished() const {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  return FState->Finished;
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  // The worker writes Fatal without the lock, so it may be read only once Finished, set under the
  // lock, is seen.
  return FState->Finished ? FState->Fatal : nullptr;
}

namespace Platform {

bool CheckSynchronize() {
  if (std::this_thread::get_id() != MainThreadId) return false;
  std::deque<TSyncCall> calls;
  {
    std::lock_guard<std::mutex> lock(Threads().Lock);
    // Taking the whole queue lets handlers run unlocked, so they can call Finished() or
    // FatalException(). Calls queued meanwhile wait for the next round.
    calls.swap(Threads().Calls);
  }
  for (const TSyncCall& call : calls) {
    std::exception_ptr error;
    try {
      call.Thread->OnTerminate(call.Thread);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(Threads().Lock);
    // An error from Execute wins; the handler's is kept only if there was none.
    if (error && !*call.Error) *call.Error = error;
    *call.Done = true;
    Threads().Changed.notify_all();
  }
  return !calls.empty();
}

}  // namespace Platform

namespace Headless {

// Live and Calls stay as they are, since workers still running will change them later.
void ResetThreads() {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  Threads().CreationFails = false;
  Threads().PriorityFails = false;
}

void SetThreadCreationFails(bool fails) {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  Threads().CreationFails = fails;
}

void SetThreadPriorityFails(bool fails) {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  Threads().PriorityFails = fails;
}

int LiveThreadCount() {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  return Threads().Live;
}

int PendingSynchronizeCount() {
  std::lock_guard<std::mutex> lock(Threads().Lock);
  return static_cast<int>(Threads().Calls.size());
}

bool WaitForPendingSynchronize(int count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(Threads().Lock);
  // On timeout the condition is checked once more and decides the result; a count of 0 returns
  // true at once.
  return Threads().Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return static_cast<int>(Threads().Calls.size()) >= count; });
}

}  // namespace Headless
