#pragma once
// The platform's thread class: a worker thread whose completion handler runs
// on the main thread.
//
// How it works: a TThread is created suspended and runs its Execute on a new
// thread once Resume is called. When Execute returns, the worker queues a
// call of OnTerminate for the main thread, wakes the main thread and blocks
// until that call has run. The main thread runs queued calls whenever it
// processes messages (TApplication::ProcessMessages ends with
// CheckSynchronize), and while it waits for a thread in WaitFor. So the
// handler always runs on the main thread, sees everything the worker wrote,
// and the worker never ends before its handler is done.
//
// Win32: CreateThread, a critical section around the queue, an event per
// thread for "handled", and a message posted to the application window as
// the wake-up. Headless: std::thread and std::mutex, driven by the tests'
// calls of Application->ProcessMessages().
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class TThread;

// The handler of a thread's end; Sender is the thread that ended.
using TThreadNotifyEvent = std::function<void(TThread* Sender)>;

// Scheduling priorities, with the values Win32's SetThreadPriority takes.
namespace ThreadPriority {
constexpr int Idle = -15, Lowest = -2, BelowNormal = -1, Normal = 0, AboveNormal = 1, Highest = 2, TimeCritical = 15;
}

class TThread {
 public:
  // Creates the system thread in the suspended state; Execute does not run
  // before Resume. Raises EThread when the system refuses the thread.
  TThread();
  // Waits for a resumed thread to end (running queued handlers meanwhile
  // when called on the main thread). A thread that was never resumed is
  // released without running Execute or OnTerminate.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Lets the suspended thread run. Raises EThread on failure or when the
  // thread was resumed before.
  void Resume();
  // Blocks until the thread has ended and returns its exit code. On the main
  // thread, handlers queued by workers (this one's OnTerminate among them)
  // run while it waits, so waiting for a worker that waits for its handler
  // cannot deadlock. Raises EThread for a thread that was never resumed,
  // which would never end.
  uint32_t WaitFor();
  // Raises EThread when the system refuses the priority.
  void SetPriority(int priority);
  int Priority() const;

  // True once Execute has returned (set on the worker, before OnTerminate).
  bool Finished() const;
  // What escaped Execute, if anything; an error never ends the process.
  std::exception_ptr FatalException() const;

  // Run on the main thread after Execute has returned; set it before Resume.
  TThreadNotifyEvent OnTerminate;

 protected:
  // The thread's work; runs on the new thread.
  virtual void Execute() = 0;

 private:
  friend struct TThreadRunner;
  struct TState;
  std::unique_ptr<TState> FState;
};

namespace Platform {
// Runs every call that workers have queued for the main thread, in the
// order they were queued. Call it on the main thread only; elsewhere it
// does nothing. Returns whether anything ran.
bool CheckSynchronize();
}  // namespace Platform
