// The process runner against the headless platform: the command line, the
// two kinds of wait and their exit codes, failed starts, the waiting loop,
// and the hand-over of the worker's end to the main thread.
#include <gtest/gtest.h>

#include <functional>

#include "actions/ThreadExec.h"
#include "menus/InstallerGroups.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/ProcessControls.h"
#include "platform/headless/ThreadControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// Ends every fake process when it goes out of scope. Declared after a
// runner, it runs before the runner's destructor waits for its worker, so
// a failing assertion cannot leave a test blocked on a held process.
struct ReleaseProcesses {
  ~ReleaseProcesses() {
    for (size_t i = 0; i < Headless::ProcessStarts().size(); ++i) Headless::ExitProcess(static_cast<int>(i), 0);
  }
};

class ThreadExecTest : public SpineTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(Headless::LiveThreadCount(), 0) << "a worker outlived its runner";
    EXPECT_EQ(Headless::OpenProcessHandleCount(), 0) << "process or thread handles left open";
    SpineTest::TearDown();
  }
  // Processes messages until the runner has finished, as the waiting loop
  // does; fails instead of spinning forever.
  static void PumpUntilFinished(const TThreadExec& exec) {
    for (int pass = 0; pass < 100000 && !exec.Finished; ++pass) Application->ProcessMessages();
    ASSERT_TRUE(exec.Finished) << "the runner never finished";
  }
};

TEST_F(ThreadExecTest, TheCommandLineIsTheQuotedPathAndTheParametersVerbatim) {
  struct Case {
    const char* what;
    const char* path;
    const char* params;
    const char* expected;
  };
  const Case cases[] = {
      {"no parameters: no trailing space", "C:\\Medium\\setup.exe", "", "\"C:\\Medium\\setup.exe\""},
      {"one space, then the parameters", "C:\\Medium\\setup.exe", "/S /D=x", "\"C:\\Medium\\setup.exe\" /S /D=x"},
      {"a path with spaces is one quoted token", "C:\\Program Files\\A B\\x.exe", "-q",
       "\"C:\\Program Files\\A B\\x.exe\" -q"},
      {"a path with its own quotes gets a second pair", "\"C:\\x.exe\"", "", "\"\"C:\\x.exe\"\""},
      {"parameters keep their quotes and blanks", "x.exe", "  \"a b\"  c ", "\"x.exe\"   \"a b\"  c "},
      {"a path with blanks at its ends is not trimmed", " x.exe ", "", "\" x.exe \""},
      {"an empty path still gets its quotes", "", "", "\"\""},
  };
  for (const Case& c : cases) {
    Restart();
    EXPECT_EQ(BuildCommandLine(c.path, c.params), c.expected) << c.what;
    ExecuteAndWait(c.path, c.params, ShowNormal);
    const auto starts = Headless::ProcessStarts();
    ASSERT_EQ(starts.size(), 1u) << c.what;
    EXPECT_EQ(starts[0].CommandLine, c.expected) << c.what;
    EXPECT_EQ(starts[0].ShowCommand, 1) << c.what;
    EXPECT_FALSE(starts[0].OnMainThread) << c.what << ": the program must be started on the worker thread";
  }
}

TEST_F(ThreadExecTest, OnlyTheLowSixteenBitsOfTheShowCommandReachTheProgram) {
  TThreadExecInternal worker("x.exe", "", 7, true);
  worker.ShowCommand = 0x10003;  // set while the worker is still suspended
  bool handled = false;
  worker.OnTerminate = [&](TThread*) { handled = true; };
  worker.Resume();
  worker.WaitFor();  // on the main thread this also runs the queued handler
  EXPECT_TRUE(handled);
  EXPECT_EQ(Headless::ProcessStarts().at(0).ShowCommand, 3);
}

TEST_F(ThreadExecTest, TheOutcomeOfEachWaitGivesTheExitCode) {
  struct Case {
    const char* what;
    bool wait;
    std::function<void()> drive;  // acts on process 0 once it has started
    bool started;
    uint32_t exitCode;
  };
  const Case cases[] = {
      {"exit wait: the program's own exit code", true, [] { Headless::ExitProcess(0, 3010); }, true, 3010},
      {"exit wait: a code with the top bit set", true, [] { Headless::ExitProcess(0, 0xC0000005u); }, true,
       0xC0000005u},
      {"exit wait that fails: 0", true, [] { Headless::FailProcessWaits(0); }, true, 0},
      {"idle wait: 0, and the program need not exit", false, [] { Headless::MakeProcessIdle(0); }, true, 0},
      {"idle wait that fails (a console program): 2147483647", false, [] { Headless::FailProcessWaits(0); }, true,
       2147483647u},
      {"idle wait on a program that exits first: 0", false,
       [] {
         // It exits while the wait runs; a program ended before the wait
         // began has no input queue left, and that wait fails.
         Headless::WaitForProcessWaiters(0);
         Headless::ExitProcess(0, 5);
       },
       true, 0},
  };
  for (const Case& c : cases) {
    Restart();
    Headless::HoldProcesses(true);
    TThreadExec exec("prog.exe", "", ShowNormal, c.wait);
    ReleaseProcesses release;
    ASSERT_TRUE(Headless::WaitForProcessStarts(1)) << c.what;
    c.drive();
    PumpUntilFinished(exec);
    EXPECT_EQ(exec.Started, c.started) << c.what;
    EXPECT_EQ(exec.ExitCode, c.exitCode) << c.what;
    // The thread handle is closed before the process handle.
    EXPECT_EQ(Headless::ClosedProcessHandles(), (std::vector<std::string>{"thread 0", "process 0"})) << c.what;
  }
}

TEST_F(ThreadExecTest, AFailedStartFinishesWithNothingStartedAndNothingShown) {
  Headless::FailProcessStartOf("\"C:\\Medium\\missing.exe\" -x");
  TThreadExec exec("C:\\Medium\\missing.exe", "-x", ShowNormal, true);
  PumpUntilFinished(exec);
  EXPECT_FALSE(exec.Started);
  EXPECT_EQ(exec.ExitCode, 0u);
  EXPECT_TRUE(Headless::ClosedProcessHandles().empty()) << "no handles to close after a failed start";
  EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(ThreadExecTest, ExecuteAndWaitProcessesMessagesUntilTheProgramHasExited) {
  Headless::HoldProcesses(true);
  // The program exits on the fifth pass of message processing; the loop
  // must keep processing until then, and return soon after.
  int passesWhenExited = 0;
  Headless::OnProcessMessages = [&] {
    if (Headless::ProcessMessagesCount() == 5 && Headless::WaitForProcessStarts(1)) {
      Headless::ExitProcess(0, 1);
      passesWhenExited = 5;
    }
  };
  ExecuteAndWait("prog.exe", "", ShowNormal);
  EXPECT_EQ(passesWhenExited, 5);
  EXPECT_GE(Headless::ProcessMessagesCount(), 5);
}

TEST_F(ThreadExecTest, AnErrorWhileWaitingFreesTheRunnerOnlyAfterTheProgramEndedWithMessagesFlowing) {
  // Message processing raises once while the program runs (a handler of
  // some window failed); the error leaves the waiting loop early and the
  // runner is freed while its worker still waits for the program. Freeing
  // it must keep messages flowing until the program has ended, and the
  // worker's completion call must find a runner that is still whole.
  Headless::HoldProcesses(true);
  int passes = 0;
  int passesAfterError = 0;
  Headless::OnProcessMessages = [&] {
    ++passes;
    if (passes == 2) throw EAbort("a window's handler failed");
    if (passes > 2 && ++passesAfterError == 5 && Headless::WaitForProcessStarts(1)) Headless::ExitProcess(0, 0);
  };
  EXPECT_THROW(ExecuteAndWait("prog.exe", "", ShowNormal), EAbort);
  EXPECT_GE(passesAfterError, 5) << "the runner was freed without waiting for the program with messages flowing";
  EXPECT_EQ(Headless::LiveThreadCount(), 0);
}

TEST_F(ThreadExecTest, AProgramThatNeedsElevationIsStartedThroughTheShellOnlyThen) {
  const std::string setup = "\"C:\\Medium\\setup.exe\" /S";
  struct Row {
    const char* what;
    bool elevated;                   // the direct start fails with ERROR_ELEVATION_REQUIRED
    bool missing;                    // the direct start fails as for a missing file
    bool refuseConsent;              // the user says no to the prompt
    std::vector<bool> throughShell;  // the starts asked for, in order
    bool started;
    uint32_t exitCode;
  } rows[] = {
      {"a plain program starts directly", false, false, false, {false}, true, 7},
      {"a program asking for rights goes through the shell, same wait", true, false, false, {false, true}, true, 7},
      {"a refused prompt is a failed start", true, false, true, {false, true}, false, 0},
      {"any other failure is not retried", false, true, false, {false}, false, 0},
  };
  for (const Row& r : rows) {
    Restart();
    if (r.elevated) Headless::RequireElevationFor(setup);
    if (r.missing) Headless::FailProcessStartOf(setup);
    Headless::RefuseConsent(r.refuseConsent);
    Headless::HoldProcesses(true);
    TThreadExec exec("C:\\Medium\\setup.exe", "/S", ShowNormal, true);
    ReleaseProcesses release;
    ASSERT_TRUE(Headless::WaitForProcessStarts(static_cast<int>(r.throughShell.size()))) << r.what;
    if (r.started) Headless::ExitProcess(static_cast<int>(r.throughShell.size()) - 1, 7);
    PumpUntilFinished(exec);
    const auto starts = Headless::ProcessStarts();
    ASSERT_EQ(starts.size(), r.throughShell.size()) << r.what;
    for (size_t i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(starts[i].ThroughShell, r.throughShell[i]) << r.what << ", start " << i;
      EXPECT_EQ(starts[i].CommandLine, setup) << r.what << ", start " << i;
      EXPECT_EQ(starts[i].ShowCommand, 1) << r.what << ", start " << i;
      EXPECT_FALSE(starts[i].OnMainThread) << r.what << ", start " << i;
    }
    EXPECT_EQ(exec.Started, r.started) << r.what;
    EXPECT_EQ(exec.ExitCode, r.exitCode) << r.what;
  }
}

TEST_F(ThreadExecTest, AFailedStartStillReturnsOnlyAfterAPassOfMessageProcessing) {
  Headless::FailProcessStartOf("\"\"");
  ExecuteAndWait("", "", ShowNormal);
  EXPECT_GE(Headless::ProcessMessagesCount(), 1);
  EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(ThreadExecTest, TheEndReachesTheMainThreadOnlyThroughMessageProcessing) {
  Headless::HoldProcesses(true);
  TThreadExec exec("prog.exe", "", ShowNormal, true);
  ReleaseProcesses release;
  ASSERT_TRUE(Headless::WaitForProcessStarts(1));
  Headless::ExitProcess(0, 42);
  // The worker has ended its work and queued its handler; without message
  // processing the front object knows nothing, and the worker stays alive.
  ASSERT_TRUE(Headless::WaitForPendingSynchronize(1));
  EXPECT_FALSE(exec.Finished) << "Finished was set off the main thread";
  EXPECT_EQ(Headless::LiveThreadCount(), 1) << "the worker ended before its handler ran";
  EXPECT_TRUE(exec.Thread->Finished());
  Application->ProcessMessages();
  EXPECT_TRUE(exec.Finished);
  EXPECT_TRUE(exec.Started);
  EXPECT_EQ(exec.ExitCode, 42u);
  EXPECT_EQ(Headless::PendingSynchronizeCount(), 0);
}

TEST_F(ThreadExecTest, ASecondRunnerStartedInsideTheFirstOnesLoopWorks) {
  Headless::HoldProcesses(true);
  std::vector<std::string> events;
  bool innerStarted = false;
  bool outerFinishedInsideInner = false;
  std::unique_ptr<TThreadExec> outer(new TThreadExec("outer.exe", "", ShowNormal, true));
  ReleaseProcesses release;
  Headless::OnProcessMessages = [&] {
    if (innerStarted) {
      // Inside the inner loop: end the outer program first; the inner
      // loop's message processing must deliver the outer runner's end.
      if (Headless::ProcessStarts().size() == 2 && !outer->Finished) Headless::ExitProcess(0, 1);
      if (outer->Finished && !outerFinishedInsideInner) {
        outerFinishedInsideInner = true;
        events.push_back("outer finished inside inner loop");
        Headless::ExitProcess(1, 2);
      }
      return;
    }
    // Process 0 must be the outer program before the inner one starts.
    ASSERT_TRUE(Headless::WaitForProcessStarts(1));
    innerStarted = true;  // a "click" that starts a second program
    events.push_back("inner start");
    ExecuteAndWait("inner.exe", "", ShowNormal);
    events.push_back("inner returned");
  };
  WaitUntilFinished(*outer);
  events.push_back("outer returned");
  EXPECT_EQ(events, (std::vector<std::string>{"inner start", "outer finished inside inner loop", "inner returned",
                                              "outer returned"}));
  EXPECT_TRUE(outer->Started);
  EXPECT_EQ(outer->ExitCode, 1u);
  Headless::OnProcessMessages = nullptr;
  outer.reset();
}

TEST_F(ThreadExecTest, TheWorkerIsCreatedSuspendedOneStepBelowNormal) {
  {
    TThreadExecInternal worker("prog.exe", "-p", 1, false);
    EXPECT_EQ(worker.Priority(), ThreadPriority::BelowNormal);
    EXPECT_EQ(worker.ExePath, "prog.exe");
    EXPECT_EQ(worker.Params, "-p");
    EXPECT_EQ(worker.ShowCommand, 1u);
    EXPECT_FALSE(worker.Wait);
    EXPECT_FALSE(worker.Started);
    EXPECT_EQ(worker.ExitCode, 0u);
    EXPECT_EQ(Headless::LiveThreadCount(), 0) << "the worker runs before it is resumed";
  }
  EXPECT_TRUE(Headless::ProcessStarts().empty()) << "a worker freed without being resumed started a program";
}

TEST_F(ThreadExecTest, AThreadTheSystemRefusesRaisesEThreadAndStartsNothing) {
  struct Case {
    const char* what;
    void (*refuse)(bool);
  };
  const Case cases[] = {
      {"no thread can be created", &Headless::SetThreadCreationFails},
      {"the priority cannot be set", &Headless::SetThreadPriorityFails},
  };
  for (const Case& c : cases) {
    Restart();
    c.refuse(true);
    EXPECT_THROW(ExecuteAndWait("prog.exe", "", ShowNormal), EThread) << c.what;
    EXPECT_THROW(TInstallerExe("Setup", "prog.exe", "").Execute(true), EThread) << c.what;
    EXPECT_TRUE(Headless::ProcessStarts().empty()) << c.what;
    c.refuse(false);
  }
}

TEST_F(ThreadExecTest, AnInstallerEntryWaitsForTheExitOrOnlyUntilItsProgramIsIdle) {
  struct Case {
    const char* what;
    bool wait;
  };
  const Case cases[] = {{"Wait: returns when the program has exited", true},
                        {"no Wait: returns once idle, the program keeps running", false}};
  for (const Case& c : cases) {
    Restart();
    Headless::HoldProcesses(true);
    bool exited = false;
    Headless::OnProcessMessages = [&] {
      if (Headless::ProcessMessagesCount() == 3 && Headless::WaitForProcessStarts(1)) {
        Headless::MakeProcessIdle(0);
        // Lets an idle wait's end be queued before this pass runs the queue.
        if (!c.wait) Headless::WaitForPendingSynchronize(1);
      }
      if (Headless::ProcessMessagesCount() == 6) {
        Headless::ExitProcess(0, 0);
        exited = true;
      }
    };
    TInstallerExe("Setup", "C:\\Medium\\Setup Files\\setup.exe", "/lang=de").Execute(c.wait);
    EXPECT_EQ(exited, c.wait) << c.what;
    ASSERT_EQ(Headless::ProcessStarts().size(), 1u) << c.what;
    EXPECT_EQ(Headless::ProcessStarts()[0].CommandLine, "\"C:\\Medium\\Setup Files\\setup.exe\" /lang=de") << c.what;
    Headless::OnProcessMessages = nullptr;
    ReleaseProcesses release;
  }
}

}  // namespace
