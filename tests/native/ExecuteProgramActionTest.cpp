// "ExecuteProgram": the literal keys, the start with the runner's command
// line, the wait for the exit, and ActionAfter whatever became of the program.
#include "actions/ExecuteProgramActions.h"
#include "platform/headless/ProcessControls.h"
#include "platform/headless/ThreadControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// Runs one ExecuteProgram action per case and looks at the recorded process start and at the next
// action's name. Load builds the section and returns the created action. Because Execute blocks
// until the program has exited, a test that holds its process must install a message hook
// beforehand; the hook ends the process from inside the waiting loop.
class ExecuteProgramActionTest : public SpineTest {
 protected:
  static TExecuteProgramAction& Load(const std::string& lines) {
    LoadAll("[PelmoraActionsList]\nA=Run\n[PelmoraAction_Run]\nType=ExecuteProgram\nName=Run\n" + lines);
    // Null for a missing action as well as for one of another type, so the single check below
    // covers both.
    auto* action = dynamic_cast<TExecuteProgramAction*>(TPelmoraActionRepository::Instance()->FindByName("Run"));
    if (!action) throw std::runtime_error("\"ExecuteProgram\" did not create a TExecuteProgramAction");
    return *action;
  }
};

// The expected command line is the path in quotes, then one space and the parameters if there are
// any. Failed starts and exit codes must leave the next action as it is.
TEST_F(ExecuteProgramActionTest, StartsTheProgramAndAlwaysGoesOnWithActionAfter) {
  struct Case {
    const char* what;
    const char* lines;
    const char* failingCommandLine;  // a start that fails, or null
    uint32_t exitCode;
    const char* commandLine;
    const char* next;
  };
  const Case cases[] = {
      {"parameters missing: the quoted path alone", "ExePath=Tools\\viewer.exe\nActionAfter=Menu\n", nullptr, 0,
       "\"Tools\\viewer.exe\"", "Menu"},
      {"parameters empty: the quoted path alone", "ExePath=Tools\\viewer.exe\nExeParameters=\nActionAfter=Menu\n",
       nullptr, 0, "\"Tools\\viewer.exe\"", "Menu"},
      {"parameters verbatim after one space",
       "ExePath=C:\\Program Files\\Viewer\\v.exe\nExeParameters=\"Read Me.txt\" /p\nActionAfter=Menu\n", nullptr, 0,
       "\"C:\\Program Files\\Viewer\\v.exe\" \"Read Me.txt\" /p", "Menu"},
      {"a non-zero exit code changes nothing", "ExePath=fail.exe\nActionAfter=Menu\n", nullptr, 1, "\"fail.exe\"",
       "Menu"},
      {"a program that cannot start changes nothing", "ExePath=missing.exe\nActionAfter=Menu\n", "\"missing.exe\"", 0,
       "\"missing.exe\"", "Menu"},
      {"an empty path is still tried", "ActionAfter=Menu\n", "\"\"", 0, "\"\"", "Menu"},
      {"ActionAfter missing: the empty name", "ExePath=a.exe\n", nullptr, 0, "\"a.exe\"", ""},
      {"environment references stay as written", "ExePath=%WINDIR%\\notepad.exe\nActionAfter=Exit\n", nullptr, 0,
       "\"%WINDIR%\\notepad.exe\"", "Exit"},
  };
  for (const Case& c : cases) {
    Restart();
    if (c.failingCommandLine) Headless::FailProcessStartOf(c.failingCommandLine);
    // Keeps a started process running until the hook ends it, so that returning too early can be
    // noticed.
    Headless::HoldProcesses(true);
    bool exited = false;
    // The program ends after a few passes of the waiting loop.
    Headless::OnProcessMessages = [&] {
      // Acts on the third pass, so the loop has already gone round while the program was still
      // running.
      if (Headless::ProcessMessagesCount() == 3 && Headless::WaitForProcessStarts(1)) {
        Headless::ExitProcess(0, c.exitCode);
        exited = true;
      }
    };
    TExecuteProgramAction& action = Load(c.lines);
    // Starts as "Run", so the row without ActionAfter shows that the name is really set to empty.
    std::string next = action.Name;
    action.Execute(next);
    EXPECT_EQ(next, c.next) << c.what;
    // Skipped for a start that fails, as no process is there to exit.
    if (!c.failingCommandLine) EXPECT_TRUE(exited) << c.what << ": returned before the program had exited";
    const auto starts = Headless::ProcessStarts();
    ASSERT_EQ(starts.size(), 1u) << c.what;
    EXPECT_EQ(starts[0].CommandLine, c.commandLine) << c.what;
    // 1 is SW_SHOWNORMAL in Windows.
    EXPECT_EQ(starts[0].ShowCommand, 1) << c.what;
    EXPECT_TRUE(Headless::MessageBoxes().empty()) << c.what;
    // The hook refers to this row's locals, so it must be gone before the next pass of the loop.
    Headless::OnProcessMessages = nullptr;
  }
}

TEST_F(ExecuteProgramActionTest, ValuesThatNameStringsAreStillUsedLiterally) {
  TExecuteProgramAction& action = Load(
      "ExePath=SetupPath\nExeParameters=SetupArgs\nActionAfter=Next\n"
      "[Strings_All]\nSetupPath=C:\\Other\\x.exe\nSetupArgs=/other\nNext=Elsewhere\n");
  // The pool has an entry for all three values; a lookup would give "C:\Other\x.exe", for example.
  EXPECT_EQ(action.ExePath, "SetupPath");
  EXPECT_EQ(action.ExeParameters, "SetupArgs");
  EXPECT_EQ(action.ActionAfter, "Next");
  std::string next = action.Name;
  action.Execute(next);
  EXPECT_EQ(Headless::ProcessStarts().at(0).CommandLine, "\"SetupPath\" SetupArgs");
  EXPECT_EQ(next, "Next");
}

TEST_F(ExecuteProgramActionTest, ARunnerThatCannotBeCreatedLeavesTheNextActionAlone) {
  TExecuteProgramAction& action = Load("ExePath=a.exe\nActionAfter=Menu\n");
  Headless::SetThreadCreationFails(true);
  std::string next = action.Name;
  EXPECT_THROW(action.Execute(next), EThread);
  // Still the action's own name: the exception left Execute before ActionAfter was assigned.
  EXPECT_EQ(next, "Run");
}

}  // namespace
