// "YesNoQuestion" in the real menu program: the box a person sees, owned
// by the program's hidden application window, answered Yes and No.
#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

TEST(ActionsQuestionE2E, TheAnswerPicksTheNextAction) {
  struct Case {
    const char* what;
    const char* titleName;  // "Title" of the action
    const char* answer;
    const char* expectedCaption;
    const char* expectedProgram;
  };
  const Case cases[] = {
      {"Yes, with the caption from the pool", "Caption", "Yes", "Quellon Setup", "yes.exe"},
      {"No, with a title name the pool lacks: an empty title bar", "NoSuchString", "No", "", "no.exe"},
  };
  for (const Case& c : cases) {
    Medium medium(std::string("question ") + c.answer);
    medium.AddRecorder("yes.exe");
    medium.AddRecorder("no.exe");
    medium.WriteFile("Pelmora.ini",
                     std::string("[PelmoraMain]\nFirstAction=Ask\n"
                                 "[PelmoraActionsList]\nA=Ask\nB=Yes\nC=No\n"
                                 "[PelmoraAction_Ask]\nType=YesNoQuestion\nName=Ask\nQuestion=AskInstall\nTitle=") +
                         c.titleName +
                         "\nActionIfYes=Yes\nActionIfNo=No\n"
                         "[PelmoraAction_Yes]\nType=ExecuteProgram\nName=Yes\nExePath=yes.exe\nActionAfter=Exit\n"
                         "[PelmoraAction_No]\nType=ExecuteProgram\nName=No\nExePath=no.exe\nActionAfter=Exit\n"
                         "[Strings_All]\nAskInstall=Install the Quellon viewer now?\nCaption=Quellon Setup\n");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND box = Rig::WaitForMessageBox(program.Pid());
    ASSERT_NE(box, nullptr) << c.what;
    const Rig::MessageBoxView view = Rig::ReadMessageBox(box);
    EXPECT_EQ(view.Caption, c.expectedCaption) << c.what;
    EXPECT_EQ(view.Text, "Install the Quellon viewer now?") << c.what;
    EXPECT_EQ(view.Buttons, (std::vector<std::string>{"Yes", "No"})) << c.what;
    EXPECT_TRUE(view.HasIcon) << c.what;
    EXPECT_EQ(Rig::ClassOf(view.Owner), "PelmoraApplication")
        << c.what << ": the box must be owned by the application window";
    Rig::PressButton(box, c.answer);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(ExitWait, &code)) << c.what;
    EXPECT_EQ(code, 0u) << c.what;
    EXPECT_EQ(medium.Runs("yes.exe").size(), std::string(c.expectedProgram) == "yes.exe" ? 1u : 0u) << c.what;
    EXPECT_EQ(medium.Runs("no.exe").size(), std::string(c.expectedProgram) == "no.exe" ? 1u : 0u) << c.what;
  }
}

}  // namespace
