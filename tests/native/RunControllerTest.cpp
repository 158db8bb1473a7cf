// The run controller and the program body: finding the configuration file,
// the loading order, the run loop and what becomes of errors.
#include "tests/native/SpineFixture.h"
#include "tests/native/TestActions.h"

namespace {

// Runs the whole program body against scripts built in memory: a test puts an ini file on the
// headless machine, or leaves it out, calls PelmoraProgramBody, then looks at the exit code, the
// recorded actions and the message boxes. The recorded actions and the headless machine are shared
// state, so the tests that loop over rows call Restart and clear the record before each run.
// Together the tests tell apart three outcomes: a missing ini gives a dialog and 0, a failed load
// gives a dialog and 1, and an error while running gives no dialog and 0.
class RunControllerTest : public SpineTest {
 protected:
  void SetUp() override {
    SpineTest::SetUp();
    ExecutedActions().clear();
    // The program body makes its own application object.
    delete Screen;
    // Both globals are set to null after the delete, so that nothing later in the process follows
    // a dangling pointer or deletes the object twice.
    Screen = nullptr;
    delete Application;
    Application = nullptr;
  }
  // An action "Name" that records itself and continues with next.
  static std::string Act(const std::string& name, const std::string& next, const std::string& extra = "") {
    // The extra text comes last so that its lines fall into this action's section; each must end
    // with a newline, or the next section's heading would join it.
    return "[PelmoraAction_" + name + "]\nType=TestRecord\nName=" + name + "\nNext=" + next + "\n" + extra;
  }
  // Writes one numbered key per name, so List({"A", "B"}) gives L0=A and L1=B. Each name must
  // match the section suffix that Act writes.
  static std::string List(const std::vector<std::string>& names) {
    std::string s = "[PelmoraActionsList]\n";
    for (size_t i = 0; i < names.size(); ++i) s += "L" + std::to_string(i) + "=" + names[i] + "\n";
    return s;
  }
};

TEST_F(RunControllerTest, MissingIniShowsTheErrorDialogAndEndsWithZero) {
  // A folder other than the program's, so that a change of the current folder would show below.
  Headless::SetCurrentDirValue("C:\\Elsewhere");
  EXPECT_EQ(PelmoraProgramBody(), 0);
  // Asserted rather than expected, because the next line takes the first element.
  ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
  const auto& box = Headless::MessageBoxes()[0];
  EXPECT_EQ(box.Text, "INI file not found.");
  EXPECT_EQ(box.Caption, "Error");
  EXPECT_EQ(box.Style, MessageBoxStyle::IconError | MessageBoxStyle::Ok);
  EXPECT_NE(box.Owner, nullptr) << "owned by the application window";
  EXPECT_EQ(Headless::CurrentDir(), "C:\\Elsewhere") << "the current folder is left alone";
  EXPECT_TRUE(ExecutedActions().empty());
}

TEST_F(RunControllerTest, TheIniIsFoundByTheProgramsOwnNameAndItsFolderBecomesCurrent) {
  struct Row {
    const char* program;
    // The extension is sought in the last path part only: the dot in "D:\Setup.v2\Menu" belongs to
    // the folder, so ".ini" is appended and the folder stays whole.
    const char* ini;
    const char* folder;
  } rows[] = {
      {"C:\\Medium\\Pelmora.exe", "C:\\Medium\\Pelmora.ini", "C:\\Medium"},
      {"C:\\Medium\\Renamed Menu.exe", "C:\\Medium\\Renamed Menu.ini", "C:\\Medium"},  // renamed program
      {"D:\\Setup.v2\\Menu", "D:\\Setup.v2\\Menu.ini", "D:\\Setup.v2"},                // no extension
      {"E:\\Pelmora.exe", "E:\\Pelmora.ini", "E:\\"},                                  // drive root keeps '\'
  };
  for (const Row& r : rows) {
    Restart();
    ExecutedActions().clear();
    Headless::SetModuleFileName(r.program);
    // Starts every row away from the expected folder, so the check on CurrentDir can pass only if
    // the program body changed it.
    Headless::SetCurrentDirValue("C:\\Elsewhere");
    Headless::AddFile(r.ini, "[PelmoraMain]\nFirstAction=A\n" + List({"A"}) + Act("A", "Exit"));
    EXPECT_EQ(PelmoraProgramBody(), 0) << r.program;
    EXPECT_EQ(ExecutedActions(), std::vector<std::string>{"A"}) << r.program;
    EXPECT_EQ(Headless::CurrentDir(), r.folder) << r.program;
    EXPECT_TRUE(Headless::MessageBoxes().empty()) << r.program;
  }
}

TEST_F(RunControllerTest, RunFollowsTheChainByExactNames) {
  struct Row {
    const char* what;
    std::string ini;
    // The recorded names in order of execution. With FailOnRun=3 the cycle gives A, B, A, B, A:
    // the third run of A is still recorded before its failure ends the loop. An action without a
    // Name key records an empty string, even though it is listed as A.
    std::vector<std::string> expected;
  } rows[] = {
      {"no FirstAction: nothing runs", "[PelmoraMain]\nOther=A\n" + List({"A"}) + Act("A", "Exit"), {}},
      {"no PelmoraMain at all", List({"A"}) + Act("A", "Exit"), {}},
      {"a chain until Exit",
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "B", "C"}) + Act("A", "B") + Act("B", "C") + Act("C", "Exit"),
       {"A", "B", "C"}},
      {"the last FirstAction counts",
       "[PelmoraMain]\nFirstAction=A\nFirstAction=B\n" + List({"A", "B"}) + Act("A", "Exit") + Act("B", "Exit"),
       {"B"}},
      {"the second PelmoraMain section counts",
       "[PelmoraMain]\nFirstAction=A\n[PelmoraMain]\nFirstAction=B\n" + List({"A", "B"}) + Act("A", "Exit") +
           Act("B", "Exit"),
       {"B"}},
      {"an unknown first action ends the run",
       "[PelmoraMain]\nFirstAction=Nope\n" + List({"A"}) + Act("A", "Exit"),
       {}},
      {"names are case-sensitive", "[PelmoraMain]\nFirstAction=A\n" + List({"A"}) + Act("A", "a"), {"A"}},
      {"'exit' in another case runs the action of that name",
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "exit"}) + Act("A", "exit") + Act("exit", "Exit"),
       {"A", "exit"}},
      {"an action named Exit never runs",
       "[PelmoraMain]\nFirstAction=Exit\n" + List({"Exit"}) + Act("Exit", "Exit"),
       {}},
      {"an empty FirstAction finds the action with an empty name",
       "[PelmoraMain]\nFirstAction=\n" + List({"A"}) + "[PelmoraAction_A]\nType=TestRecord\nNext=Exit\n",
       {""}},
      {"a cycle runs until something ends it",
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "B"}) + Act("A", "B", "FailOnRun=3\n") + Act("B", "A"),
       {"A", "B", "A", "B", "A"}},
      {"an error inside an action ends the run silently",
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "B"}) + Act("A", "B", "Fail=Execute\n") + Act("B", "Exit"),
       {"A"}},
      {"an unregistered type word ends the run when reached",
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "B"}) + Act("A", "B") +
           "[PelmoraAction_B]\nType=Unheard\nName=B\n",
       {"A"}},
  };
  for (const Row& r : rows) {
    Restart();
    ExecutedActions().clear();
    Headless::AddFile("C:\\Medium\\Pelmora.ini", r.ini);
    // Zero for every row, including those where an action fails or the next name is not found:
    // once loading has succeeded, the way the run ends does not alter the exit code.
    EXPECT_EQ(PelmoraProgramBody(), 0) << r.what;
    EXPECT_EQ(ExecutedActions(), r.expected) << r.what;
    EXPECT_TRUE(Headless::MessageBoxes().empty()) << r.what;
  }
}

TEST_F(RunControllerTest, ALoadingErrorIsReportedAndEndsWithOne) {
  std::string ThreeHundredLinesNamingX;
  // The keys G0 to G299 differ while all name the same group X. With Count=10000 in that group,
  // 300 x 10000 gives 3,000,000 entries, far over the limit of 200000, from a very short script.
  for (int i = 0; i < 300; ++i) ThreeHundredLinesNamingX += "G" + std::to_string(i) + "=X\n";
  struct Row {
    const char* what;
    // When true, the file exists but reading it fails, and the row's ini text is not used.
    bool unreadable;
    std::string ini;
    const char* className;
    const char* messagePart;
  } rows[] = {
      {"an action that fails while loading", false,
       "[PelmoraMain]\nFirstAction=A\n" + List({"A", "Bad"}) + Act("A", "Exit") +
           "[PelmoraAction_Bad]\nType=TestFailOnLoad\nName=Bad\n",
       "EOSError", "Cannot build the dialog of Bad"},
      {"an ini that exists but cannot be read", true, "", "EFOpenError", "C:\\Medium\\Pelmora.ini"},
      {"a group with an absurd Count", false,
       "[PelmoraMain]\nFirstAction=A\n[InstallerGroupsList]\nG=X\n[InstallerGroup_X]\nCount=99999999\n", "EConfigError",
       "99999999"},
      {"a short list naming one big group over and over (3 million entries)", false,
       "[PelmoraMain]\nFirstAction=A\n[InstallerGroupsList]\n" + ThreeHundredLinesNamingX +
           "[InstallerGroup_X]\nName=X\nCount=10000\n",
       "EConfigError", "more than 200000 actions, installer entries and menu rows"},
  };
  for (const Row& r : rows) {
    Restart();
    ExecutedActions().clear();
    // An unreadable file must count as a loading error and end with 1, unlike an absent one, which
    // ends with 0.
    if (r.unreadable)
      Headless::AddUnreadableFile("C:\\Medium\\Pelmora.ini", "Access is denied");
    else
      Headless::AddFile("C:\\Medium\\Pelmora.ini", r.ini);
    EXPECT_EQ(PelmoraProgramBody(), 1) << r.what;
    EXPECT_TRUE(ExecutedActions().empty()) << r.what << ": no action runs";
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u) << r.what;
    const auto& box = Headless::MessageBoxes()[0];
    EXPECT_EQ(box.Caption, "Application Error") << r.what;
    EXPECT_NE(box.Text.find(r.className), std::string::npos) << r.what << ": " << box.Text;
    EXPECT_NE(box.Text.find(r.messagePart), std::string::npos) << r.what << ": " << box.Text;
    // Masked, so that only the error icon is required and other style bits may vary.
    EXPECT_EQ(box.Style & MessageBoxStyle::IconError, MessageBoxStyle::IconError) << r.what;
  }
}

TEST_F(RunControllerTest, SingletonsAreFreedAtTheEnd) {
  Headless::AddFile("C:\\Medium\\Pelmora.ini", "[PelmoraMain]\nFirstAction=A\n" + List({"A"}) + Act("A", "Exit"));
  EXPECT_EQ(PelmoraProgramBody(), 0);
  // Instance is called after the program body has ended. The run had loaded action A, so an empty
  // list shows that this is a new repository and not the one just used.
  EXPECT_TRUE(TPelmoraActionRepository::Instance()->Actions.empty()) << "a fresh repository after the end";
  EXPECT_FALSE(TPelmora::Instance()->Settings) << "a fresh controller after the end";
  EXPECT_EQ(Application, nullptr);
}

}  // namespace
