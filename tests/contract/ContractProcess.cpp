// Starting programs and waiting for them, as both platforms must behave:
// the results and special values of the Win32 calls the process runner
// makes, for console programs, GUI programs that take input and GUI
// programs that never do.
#include "platform/Process.h"
#include "tests/contract/ContractFixture.h"

namespace {

// What GetExitCodeProcess reports for a program that has not ended. A held program must not use it
// as its exit code, or the two states would look alike.
constexpr uint32_t StillActive = 259;
// Long enough for a real program to get going on a loaded machine; the
// waits that should end end much sooner.
constexpr uint32_t Patience = 20000;
// For the waits that must not end.
constexpr uint32_t Moment = 100;

using ContractProcess = ContractTest;

TEST_F(ContractProcess, AProcessRunsUntilItExitsAndThenGivesItsExitCode) {
  const struct Case {
    const char* what;
    TProgramKind kind;
    uint32_t exitCode;
  } cases[] = {
      {"a console program, exit code 0", TProgramKind::Console, 0},
      {"a GUI program, a reboot request", TProgramKind::Window, 3010},
      {"a busy GUI program, all bits set", TProgramKind::BusyWindow, 0xFFFFFFFFu},
  };
  // ReleaseProgram counts the held programs started on one machine, and all rows share the machine
  // from SetUp, so the index runs on from row to row.
  int started = 0;
  for (const Case& c : cases) {
    Platform::TProcessInformation info;
    ASSERT_TRUE(Platform::StartProcess(Machine->HeldProgram(c.kind, c.exitCode), 1, info)) << c.what;
    // Has to follow the start directly, since the machine takes the latest program as the one
    // started.
    Machine->ProgramStarted();
    ASSERT_NE(info.Process.Get(), nullptr) << c.what;
    ASSERT_NE(info.Thread.Get(), nullptr) << c.what;
    // A value that is neither StillActive nor an exit code in the table, so a call that succeeds
    // without writing the code is noticed.
    uint32_t code = 12345;
    EXPECT_TRUE(Platform::GetExitCodeProcess(info.Process.Get(), code)) << c.what;
    EXPECT_EQ(code, StillActive) << c.what << ": while it runs";
    // A timeout of 0 only asks for the state and returns at once; WaitTimeout means the program is
    // still running.
    EXPECT_EQ(Platform::WaitForSingleObject(info.Process.Get(), 0), Platform::WaitTimeout) << c.what;
    EXPECT_EQ(Platform::WaitForSingleObject(info.Thread.Get(), 0), Platform::WaitTimeout) << c.what << ": its thread";

    Machine->ReleaseProgram(started++);
    EXPECT_EQ(Platform::WaitForSingleObject(info.Process.Get(), Patience), Platform::WaitObject0) << c.what;
    EXPECT_EQ(Platform::WaitForSingleObject(info.Thread.Get(), Patience), Platform::WaitObject0)
        << c.what << ": its thread has ended too";
    EXPECT_EQ(Platform::WaitForSingleObject(info.Process.Get(), 0), Platform::WaitObject0)
        << c.what << ": an ended process stays signalled";
    // Set back to the marker, otherwise the StillActive from the first query could hide a missing
    // write.
    code = 12345;
    EXPECT_TRUE(Platform::GetExitCodeProcess(info.Process.Get(), code)) << c.what;
    EXPECT_EQ(code, c.exitCode) << c.what;
  }
}

TEST_F(ContractProcess, TheIdleWaitDependsOnTheKindOfProgram) {
  const struct Case {
    const char* what;
    TProgramKind kind;
    uint32_t whileRunning;  // WaitForInputIdle before the program ends
    uint32_t afterExit;     // and after
  } cases[] = {
      {"a GUI program that takes input: idle; once ended it has no input queue left", TProgramKind::Window,
       Platform::WaitObject0, Platform::WaitFailed},
      {"a GUI program that never takes input", TProgramKind::BusyWindow, Platform::WaitTimeout, Platform::WaitFailed},
      {"a console program has no input queue: the wait fails at once", TProgramKind::Console, Platform::WaitFailed,
       Platform::WaitFailed},
  };
  int started = 0;
  for (const Case& c : cases) {
    Platform::TProcessInformation info;
    ASSERT_TRUE(Platform::StartProcess(Machine->HeldProgram(c.kind, 0), 1, info)) << c.what;
    Machine->ProgramStarted();
    // Only the busy program is expected to time out, so it gets the short wait and the table stays
    // quick. The others get the long one, because a real GUI program needs time to reach its
    // message loop.
    const uint32_t timeout = c.whileRunning == Platform::WaitTimeout ? Moment : Patience;
    EXPECT_EQ(Platform::WaitForInputIdle(info.Process.Get(), timeout), c.whileRunning) << c.what;
    uint32_t code = 0;
    EXPECT_TRUE(Platform::GetExitCodeProcess(info.Process.Get(), code));
    // Rules out that the wait ended because the program did.
    EXPECT_EQ(code, StillActive) << c.what << ": the idle wait returned while the program still runs";
    Machine->ReleaseProgram(started++);
    // The last check of the row is about an ended program, so it makes no sense to go on if this
    // one has not ended.
    ASSERT_EQ(Platform::WaitForSingleObject(info.Process.Get(), Patience), Platform::WaitObject0) << c.what;
    // The long timeout is not meant to be used up: with no process left to become idle, the result
    // is a failure for all three kinds, not a timeout.
    EXPECT_EQ(Platform::WaitForInputIdle(info.Process.Get(), Patience), c.afterExit) << c.what << ": after its end";
  }
}

TEST_F(ContractProcess, AStartThatFailsLeavesNoHandles) {
  // Building the table calls MissingProgram, which on the headless machine also arranges for that
  // start to fail, so it must happen before the loop.
  const struct Case {
    const char* what;
    std::string commandLine;
  } cases[] = {
      {"no such program", Machine->MissingProgram()},
      {"an empty command line", ""},
      {"nothing but blanks", "   "},
  };
  for (const Case& c : cases) {
    // New for each row, so no handle from an earlier start can be mistaken for one left by this
    // start.
    Platform::TProcessInformation info;
    EXPECT_FALSE(Platform::StartProcess(c.commandLine, 1, info)) << c.what;
    EXPECT_EQ(info.Process.Get(), nullptr) << c.what;
    EXPECT_EQ(info.Thread.Get(), nullptr) << c.what;
  }
}

TEST_F(ContractProcess, CallsOnTheNullHandleFail) {
  // An arbitrary marker that must still be there after the failed query below.
  uint32_t code = 7;
  EXPECT_EQ(Platform::WaitForSingleObject(nullptr, 0), Platform::WaitFailed);
  EXPECT_EQ(Platform::WaitForInputIdle(nullptr, 0), Platform::WaitFailed);
  EXPECT_FALSE(Platform::GetExitCodeProcess(nullptr, code));
  EXPECT_EQ(code, 7u) << "the exit code is written only on success";
  EXPECT_FALSE(Platform::CloseHandle(nullptr));
}

}  // namespace
