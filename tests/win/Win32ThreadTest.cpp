// The Win32 thread class in process: the end of a worker reaches the main
// thread through message processing, and the worker is held until its
// handler has run.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/Thread.h"

namespace {

// A worker that records which thread ran it and may raise.
class TProbeThread : public TThread {
 public:
  // Atomic because the main thread reads it while the worker is still alive. The two plain flags
  // need no such care: Raise is set before Resume, and a started worker's Executed is read only
  // after WaitFor.
  std::atomic<DWORD> WorkerId{0};
  bool Raise = false;
  bool Executed = false;

 protected:
  void Execute() override {
    WorkerId = GetCurrentThreadId();
    Executed = true;
    if (Raise) throw std::runtime_error("worker failed");
  }
};

class Win32ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application = new TApplication();
    Application->Initialize();
  }
  // Each test's threads are locals of its body, so they are destroyed before this deletes the
  // application.
  void TearDown() override {
    delete Application;
    Application = nullptr;
  }
  // Waits, without processing messages, until the predicate holds.
  template <class Predicate>
  static bool WaitUntil(Predicate done, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
      // ms.
      if (GetTickCount() - start > timeoutMs) return false;
      Sleep(5);
    }
    return true;
  }
};

TEST_F(Win32ThreadTest, TheHandlerRunsOnTheMainThreadWhileTheWorkerWaitsForIt) {
  TProbeThread thread;
  DWORD handlerThreadId = 0;
  int handled = 0;
  // The captured locals need no lock, since the handler is expected on this same thread.
  thread.OnTerminate = [&](TThread* sender) {
    EXPECT_EQ(sender, &thread);
    handlerThreadId = GetCurrentThreadId();
    ++handled;
  };
  thread.Resume();
  ASSERT_TRUE(WaitUntil([&] { return thread.Finished(); }));
  HWND appWindow = static_cast<HWND>(Application->Handle());
  // PM_NOREMOVE leaves the wake-up queued, so ProcessMessages below still finds it.
  MSG wake;
  // The worker wakes the main thread with a message to the application
  // window, and the handler waits for the main thread's message processing.
  EXPECT_TRUE(WaitUntil([&] { return PeekMessageA(&wake, appWindow, WM_NULL, WM_NULL, PM_NOREMOVE) != 0; }))
      << "no wake-up message reached the application window";
  EXPECT_EQ(handled, 0) << "the handler ran without message processing";
  // A handle of the test's own shows when the system thread really ends, which Finished() does
  // not: it is already true while the worker waits for its handler.
  HANDLE worker = OpenThread(SYNCHRONIZE, FALSE, thread.WorkerId);
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(WaitForSingleObject(worker, 300), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the worker ended before its handler ran";

  Application->ProcessMessages();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(handlerThreadId, GetCurrentThreadId()) << "the handler ran off the main thread";
  // Checked before WaitFor, so it is ProcessMessages alone that must have let the worker go.
  EXPECT_EQ(WaitForSingleObject(worker, 10000), static_cast<DWORD>(WAIT_OBJECT_0)) << "the worker stayed blocked";
  CloseHandle(worker);
  thread.WaitFor();
  EXPECT_EQ(handled, 1);
}

TEST_F(Win32ThreadTest, WaitForOnTheMainThreadRunsThePendingHandlerInsteadOfDeadlocking) {
  TProbeThread thread;
  int handled = 0;
  thread.OnTerminate = [&](TThread*) { ++handled; };
  thread.Resume();
  // No messages are processed beforehand, so the worker is waiting for this thread while this
  // thread waits for it; WaitFor has to run the handler itself.
  thread.WaitFor();
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(thread.Executed);
}

TEST_F(Win32ThreadTest, AThreadNeverResumedIsFreedWithoutRunningAnything) {
  bool handled = false;
  bool executed = false;
  {
    // The inner scope destroys the thread before messages are processed, so a handler call left in
    // the queue would still be noticed. Executed is copied out because the object is gone by then.
    TProbeThread thread;
    thread.OnTerminate = [&](TThread*) { handled = true; };
    Sleep(50);
    executed = thread.Executed;
  }
  Application->ProcessMessages();
  EXPECT_FALSE(executed);
  EXPECT_FALSE(handled);
}

TEST_F(Win32ThreadTest, AnErrorInExecuteIsKeptAndTheHandlerStillRuns) {
  TProbeThread thread;
  thread.Raise = true;
  bool handled = false;
  thread.OnTerminate = [&](TThread*) { handled = true; };
  thread.Resume();
  thread.WaitFor();
  EXPECT_TRUE(handled);
  // Must stop the test when empty, because rethrowing a null exception_ptr is undefined.
  ASSERT_TRUE(thread.FatalException());
  EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST_F(Win32ThreadTest, PrioritiesAreTheSystemsAndARefusedOneRaisesEThread) {
  TProbeThread thread;
  // Set before Resume, so the priority has to be accepted by a thread that has not run yet.
  thread.SetPriority(ThreadPriority::BelowNormal);
  EXPECT_EQ(thread.Priority(), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_THROW(thread.SetPriority(100), EThread);
  thread.Resume();
  EXPECT_THROW(thread.Resume(), EThread) << "a second Resume must not pass silently";
  thread.WaitFor();
}

TEST_F(Win32ThreadTest, HandlersOfTwoWorkersEndingTogetherBothRun) {
  TProbeThread first, second;
  int handled = 0;
  first.OnTerminate = [&](TThread*) { ++handled; };
  second.OnTerminate = [&](TThread*) { ++handled; };
  first.Resume();
  second.Resume();
  ASSERT_TRUE(WaitUntil([&] { return first.Finished() && second.Finished(); }));
  Sleep(50);  // both are queued by now or about to be
  // One pass may find only one handler queued, so passes repeat, for about a second at most (200
  // times 5 ms), until both have run.
  for (int pass = 0; pass < 200 && handled < 2; ++pass) {
    Application->ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(handled, 2);
}

}  // namespace
