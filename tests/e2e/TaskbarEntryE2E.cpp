// The program's taskbar entry, as the taskbar and Alt+Tab see it from
// another process: whatever window the menu program shows (a question, an
// error report, either menu), it has exactly one entry, captioned with the
// application's title, and activating that entry after another program's
// window came to the front brings the program's window back to the front.
#include <functional>

#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

// A menu of one group of one installer; the menu's title is "Taskbar Menu".
std::string MenuIni(const char* type, const char* extra) {
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n"
             "[PelmoraAction_Menu]\nType=") +
         type + "\nName=Menu\nTitle=T\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=1\n" +
         "Group0=A\n" + extra +
         "[InstallerGroupsList]\nG1=A\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nCount=1\nInstaller0_Caption=CapX\nInstaller0_ExePath=PathX\n"
         "[Strings_All]\nT=Taskbar Menu\nC=Choose a product:\nI=&Install\nX=E&xit\nTA=Products\n"
         "CapX=Product X\nPathX=x.exe\n";
}

TEST(TaskbarEntryE2E, EveryWindowOfTheProgramHasOneEntryThatBringsItBack) {
  struct Case {
    const char* what;
    const char* programFile;  // the program, copied to Pelmora.exe
    const char* ini;          // null: no script at all
    const char* window;       // the window's title; a message box when a box is expected
    bool messageBox;
    const char* entry;  // the entry's text: the application's title
    std::function<void(HWND window)> close;
  };
  const std::string question =
      "[PelmoraMain]\nFirstAction=Ask\n[PelmoraActionsList]\nA=Ask\n"
      "[PelmoraAction_Ask]\nType=YesNoQuestion\nName=Ask\nQuestion=Q\nTitle=C\nActionIfYes=Exit\nActionIfNo=Exit\n"
      "[Strings_All]\nQ=Install the Quellon viewer now?\nC=Quellon Setup\n";
  const std::string failing =
      "[PelmoraMain]\nFirstAction=Fail\n[PelmoraActionsList]\nA=Fail\n"
      "[PelmoraAction_Fail]\nType=TestFailOnLoad\nName=Fail\n";
  const std::string classic = MenuIni("InstallDialog", "");
  const std::string xp = MenuIni("InstallDialogXP", "HeaderCaption=C\n");
  const auto pressNo = [](HWND box) { Rig::PressButton(box, "No"); };
  const auto pressOk = [](HWND box) { Rig::PressButton(box, "OK"); };
  const auto closeBox = [](HWND menu) { Rig::CloseBox(menu); };
  const std::string pelmora = Rig::PelmoraExe(), testBuild = Rig::PelmoraTestBuildExe();
  const Case cases[] = {
      // The title is the program's name until a menu sets its own.
      {"a question", pelmora.c_str(), question.c_str(), "Quellon Setup", true, "Pelmora", pressNo},
      {"the error report of a missing script", pelmora.c_str(), nullptr, "Error", true, "Pelmora", pressOk},
      {"the report of an error while loading", testBuild.c_str(), failing.c_str(), "Application Error", true, "Pelmora",
       pressOk},
      {"the classic menu", pelmora.c_str(), classic.c_str(), "Taskbar Menu", false, "Taskbar Menu", closeBox},
      {"the XP-style menu", pelmora.c_str(), xp.c_str(), "Taskbar Menu", false, "Taskbar Menu", closeBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig::ScratchMedium medium("taskbar entry");
    const std::string exe = medium.AddProgram(c.programFile, "Pelmora.exe");
    if (c.ini) medium.WriteFile("Pelmora.ini", c.ini);
    Rig::Process program(exe, medium.Dir());
    HWND window =
        c.messageBox ? Rig::WaitForMessageBox(program.Pid()) : Rig::WaitForWindow(program.Pid(), nullptr, c.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Rig::Text(window), c.window);

    std::vector<std::string> entries;
    for (HWND entry : Rig::TaskbarEntries(program.Pid())) entries.push_back(Rig::Text(entry));
    ASSERT_EQ(entries, std::vector<std::string>{c.entry}) << Rig::DescribeScreen();

    {
      Rig::OtherWindow other;
      ASSERT_EQ(GetForegroundWindow(), other.Handle()) << "another program's window is in front";
      Rig::ActivateTaskbarEntry(Rig::TaskbarEntries(program.Pid())[0]);
      const bool back = Rig::Poll([&] { return GetForegroundWindow() == window; });
      EXPECT_TRUE(back) << "the program's window did not come to the front; in front: "
                        << Rig::ClassOf(GetForegroundWindow()) << " \"" << Rig::Text(GetForegroundWindow()) << "\"";
    }
    c.close(window);
    DWORD code = 99;
    EXPECT_TRUE(program.WaitExit(ExitWait, &code));
  }
}

}  // namespace
