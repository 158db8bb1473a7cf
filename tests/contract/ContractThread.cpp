// The thread class, as both platforms must behave: the handler of a
// worker's end runs on the main thread when it processes messages or waits,
// errors are kept rather than lost, a thread never resumed does nothing,
// and priorities are the system's levels.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Platform.h"
#include "tests/contract/ContractFixture.h"

namespace {

// A worker that records where it ran and may raise.
class TProbeThread : public TThread {
 public:
  // Atomic because the worker writes it and the main thread reads it. The plain fields need no
  // lock as long as Raise is set before Resume and the others are read after the thread has
  // finished.
  std::atomic<bool> Executed{false};
  std::thread::id WorkerId;
  bool Raise = false;
  // Starts as true, so the test that expects false also fails if Execute never stored a result.
  bool SynchronizedOnWorker = true;

 protected:
  void Execute() override {
    WorkerId = std::this_thread::get_id();
    // Off the main thread, CheckSynchronize must leave queued calls alone.
    SynchronizedOnWorker = Platform::CheckSynchronize();
    Executed = true;
    // Comes after Executed is set, so a run that raises still counts as executed.
    if (Raise) throw std::runtime_error("worker failed");
  }
};

// Waits, without processing messages, until the thread has finished.
bool WaitUntilFinished(const TThread& thread) {
  // Gives up after 2000 sleeps of 5 ms, about 10 seconds, and the final Finished() then returns
  // false, so a stuck worker fails the caller's ASSERT instead of hanging the run. Nothing here
  // processes messages, which leaves the handler pending for the test to trigger.
  for (int i = 0; i < 2000 && !thread.Finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return thread.Finished();
}

// An exception_ptr can be read just by rethrowing it. A null pointer becomes "(none)", so that
// tables can hold the case without an error as ordinary text.
std::string MessageOf(std::exception_ptr error) {
  if (!error) return "(none)";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

using ContractThread = ContractTest;

TEST_F(ContractThread, TheEndIsHandledOnTheMainThreadWhenItProcessesMessages) {
  TProbeThread thread;
  int handled = 0;
  std::thread::id handlerId;
  thread.OnTerminate = [&](TThread* sender) {
    EXPECT_EQ(sender, &thread);
    EXPECT_TRUE(thread.Finished()) << "Finished must be set before the handler runs";
    handlerId = std::this_thread::get_id();
    ++handled;
  };
  EXPECT_FALSE(thread.Finished());
  thread.Resume();
  ASSERT_TRUE(WaitUntilFinished(thread));
  EXPECT_FALSE(thread.SynchronizedOnWorker) << "CheckSynchronize ran queued calls off the main thread";
  // Up to 400 passes of 5 ms, about 2 seconds, ending as soon as the handler has run. The count is
  // compared again after both waits, which would show a second run.
  for (int pass = 0; pass < 400 && handled == 0; ++pass) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(handlerId, std::this_thread::get_id()) << "the handler ran off the main thread";
  EXPECT_NE(thread.WorkerId, std::this_thread::get_id()) << "Execute ran on the main thread";
  EXPECT_EQ(thread.WaitFor(), 0u);
  EXPECT_EQ(thread.WaitFor(), 0u) << "a second wait for an ended thread";
  EXPECT_EQ(handled, 1) << "the handler runs once";
  EXPECT_EQ(MessageOf(thread.FatalException()), "(none)");
}

TEST_F(ContractThread, WaitForOnTheMainThreadRunsThePendingHandlerInsteadOfDeadlocking) {
  TProbeThread thread;
  int handled = 0;
  thread.OnTerminate = [&](TThread*) { ++handled; };
  thread.Resume();
  ASSERT_TRUE(WaitUntilFinished(thread));
  // The worker has ended and no messages were processed, so the handler is still pending. It needs
  // the main thread, which is the very thread that waits here, so WaitFor has to run it itself.
  EXPECT_EQ(thread.WaitFor(), 0u);
  EXPECT_EQ(handled, 1);
}

TEST_F(ContractThread, FreeingAResumedThreadWaitsForItAndRunsItsHandler) {
  // Declared outside the block because the handler may run as late as the thread's destructor, and
  // the count is read after that.
  int handled = 0;
  bool executed = false;
  {
    TProbeThread thread;
    thread.OnTerminate = [&](TThread*) { ++handled; };
    thread.Resume();
    // Execute must be over before the block ends: the fields of TProbeThread are destroyed before
    // the destructor of TThread runs, so a worker still in Execute would write to fields that are
    // gone.
    ASSERT_TRUE(WaitUntilFinished(thread));
    executed = thread.Executed;
  }
  EXPECT_TRUE(executed);
  EXPECT_EQ(handled, 1);
}

TEST_F(ContractThread, AThreadNeverResumedRunsNothingAndCannotBeWaitedFor) {
  bool handled = false;
  {
    TProbeThread thread;
    thread.OnTerminate = [&](TThread*) { handled = true; };
    EXPECT_FALSE(thread.Finished());
    // Waiting for a thread that can never end is a mistake that raises,
    // not a hang.
    EXPECT_THROW(thread.WaitFor(), EThread);
    EXPECT_FALSE(thread.Executed);
  }
  // Gives a handler that the destructor might have queued the chance to run, so that the check
  // below would notice it.
  Application->ProcessMessages();
  EXPECT_FALSE(handled);
}

TEST_F(ContractThread, ResumingTwiceRaises) {
  TProbeThread thread;
  thread.Resume();
  EXPECT_THROW(thread.Resume(), EThread);
  // The refused second Resume must leave the first run untouched; the wait also keeps the probe
  // alive until Execute is over.
  EXPECT_EQ(thread.WaitFor(), 0u);
}

TEST_F(ContractThread, ErrorsOfExecuteAndOfTheHandlerAreKeptAsTheFatalException) {
  struct Case {
    const char* what;
    bool executeRaises;
    bool handlerRaises;
    const char* expected;  // the message of FatalException
  };
  const Case cases[] = {
      {"no error", false, false, "(none)"},
      {"Execute raises: kept, the handler still runs", true, false, "worker failed"},
      {"the handler raises", false, true, "handler failed"},
      {"both raise: the first error is kept", true, true, "worker failed"},
  };
  for (const Case& c : cases) {
    TProbeThread thread;
    // Set before Resume, since the worker reads it without a lock.
    thread.Raise = c.executeRaises;
    bool handled = false;
    thread.OnTerminate = [&](TThread*) {
      handled = true;
      if (c.handlerRaises) throw std::runtime_error("handler failed");
    };
    EXPECT_EQ(MessageOf(thread.FatalException()), "(none)") << c.what << ": before the thread ran";
    thread.Resume();
    // The result is 0 even where Execute or the handler raised: WaitFor neither passes the error
    // on nor reports it in its result, so FatalException is the place to look.
    EXPECT_EQ(thread.WaitFor(), 0u) << c.what;
    EXPECT_TRUE(handled) << c.what;
    EXPECT_EQ(MessageOf(thread.FatalException()), c.expected) << c.what;
  }
}

TEST_F(ContractThread, HandlersOfTwoWorkersEndingTogetherBothRun) {
  // Both workers finish before any message is processed, so two ends are pending at once and
  // neither may replace the other. A plain int is enough for the count, as the handlers run on the
  // main thread.
  TProbeThread first, second;
  int handled = 0;
  first.OnTerminate = [&](TThread*) { ++handled; };
  second.OnTerminate = [&](TThread*) { ++handled; };
  first.Resume();
  second.Resume();
  ASSERT_TRUE(WaitUntilFinished(first));
  ASSERT_TRUE(WaitUntilFinished(second));
  // Loops because one call need not deliver both handlers.
  for (int pass = 0; pass < 400 && handled < 2; ++pass) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(handled, 2);
}

TEST_F(ContractThread, PrioritiesAreTheSystemsLevelsAndOthersAreRefused) {
  const struct Case {
    const char* what;
    int priority;
    bool accepted;
  } cases[] = {
      {"idle", ThreadPriority::Idle, true},
      {"lowest", ThreadPriority::Lowest, true},
      {"below normal", ThreadPriority::BelowNormal, true},
      {"normal", ThreadPriority::Normal, true},
      {"above normal", ThreadPriority::AboveNormal, true},
      {"highest", ThreadPriority::Highest, true},
      {"time critical", ThreadPriority::TimeCritical, true},
      {"between lowest and idle (real-time class only)", -3, false},
      {"between highest and time critical (real-time class only)", 3, false},
      {"above time critical", 16, false},
      {"far out", 100, false},
  };
  for (const Case& c : cases) {
    TProbeThread thread;
    EXPECT_EQ(thread.Priority(), ThreadPriority::Normal) << c.what << ": a new thread's priority";
    // A starting level other than the default, so that a refused call can be seen to keep the old
    // level and the row for normal has a real change to make.
    thread.SetPriority(ThreadPriority::BelowNormal);
    if (c.accepted) {
      EXPECT_NO_THROW(thread.SetPriority(c.priority)) << c.what;
      EXPECT_EQ(thread.Priority(), c.priority) << c.what;
    } else {
      EXPECT_THROW(thread.SetPriority(c.priority), EThread) << c.what;
      EXPECT_EQ(thread.Priority(), ThreadPriority::BelowNormal) << c.what << ": a refused priority changes nothing";
    }
  }
}

}  // namespace
