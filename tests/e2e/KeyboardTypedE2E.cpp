// The classic StayOpen menu with keys typed as a person types them: the
// keys enter the system's input (SendInput) and reach whichever control
// has the focus then, unlike keys posted to a window, which reach their
// window whatever has the focus. Install disables itself and Exit while
// the installer starts; afterwards the keyboard must still work, and an
// Esc typed meanwhile must not be lost.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"

namespace {

using namespace ActionsE2E;
using MenuSteps::ExpectEndsWithZero;

const char Title[] = "E2E Typed Keys Menu";

std::string MenuIni() {
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n"
             "[PelmoraAction_Menu]\nName=Menu\nType=InstallDialog\nStayOpen=True\nTitle=T\nCaption=C\n"
             "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=1\nGroup0=A\n"
             "[InstallerGroupsList]\nG1=A\n"
             "[InstallerGroup_A]\nName=A\nCount=2\nActionAfter=Exit\n"
             "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=CapY\nInstaller1_ExePath=PathY\n"
             "[Strings_All]\nT=") +
         Title +
         "\nC=Choose a product:\nI=&Install\nX=E&xit\nCapX=Product X\nCapY=Product Y\nPathX=x.exe\nPathY=y.exe\n";
}

// Types the keys, each pressed and released, in one go: they enter the
// input queue together, as from a fast typist.
void Type(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    inputs.push_back(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  EXPECT_EQ(sent, inputs.size()) << "the system took the typed keys";
}

struct Menu {
  HWND Dialog = nullptr, Install = nullptr, Exit = nullptr;
  std::vector<HWND> Rows;
};

// Waits for the menu, its first row checked and the menu in front (typed
// keys go to the window in front).
Menu WaitForMenu(const Rig::Process& program, Rig::Here at = {}) {
  Menu menu;
  menu.Dialog = MenuSteps::WaitForMenu(
      program, Title, "the first row to be checked and the menu in front",
      [](HWND d) {
        HWND first = Rig::FindControl(d, Rig::ControlKind::RadioButton, "Product X");
        return first && Rig::IsChecked(first) && GetForegroundWindow() == d;
      },
      at);
  if (!menu.Dialog) return menu;
  for (const Rig::Control& c : Rig::Controls(menu.Dialog)) {
    if (c.Kind == Rig::ControlKind::RadioButton) menu.Rows.push_back(c.Handle);
    if (c.Kind == Rig::ControlKind::PushButton && c.Text == "&Install") menu.Install = c.Handle;
    if (c.Kind == Rig::ControlKind::PushButton && c.Text == "E&xit") menu.Exit = c.Handle;
  }
  return menu;
}

TEST(KeyboardTypedE2E, AfterAStayOpenStartTheFocusIsBackAndTheKeysWork) {
  struct Case {
    const char* what;
    // Typed once the first start is over, with the focus back on Install.
    void (*then)(const Menu& menu, Medium& medium);
    size_t runsOfX;
  } cases[] = {
      {"Esc leaves the menu", [](const Menu&, Medium&) { Type({VK_ESCAPE}); }, 1},
      {"Space presses Install again, then Esc leaves",
       [](const Menu& m, Medium& medium) {
         Type({VK_SPACE});
         Rig::WaitUntil("the second start to be over, the focus back on Install", [&] {
           return medium.Runs("x.exe").size() == 2 && Rig::IsEnabled(m.Install) && Rig::Focused(m.Dialog) == m.Install;
         });
         Type({VK_ESCAPE});
       },
       2},
      {"Tab moves to Exit and Space presses it",
       [](const Menu& m, Medium&) {
         Type({VK_TAB});
         EXPECT_TRUE(Rig::WaitUntil("Tab to reach Exit", [&] { return Rig::Focused(m.Dialog) == m.Exit; }));
         // After a key, the focus shows (its rectangle is not hidden).
         EXPECT_EQ(SendMessageW(m.Exit, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
         Type({VK_SPACE});
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Medium medium("typed keys");
    // Programs without a window of their own, so the menu stays in front:
    // a console program's start can leave no window in front under Wine.
    medium.AddRecorder("x.exe", "delay=300\n", "testprog_record_gui");
    medium.AddRecorder("y.exe", "", "testprog_record_gui");
    medium.WriteFile("Pelmora.ini", MenuIni());
    Rig::Process program(medium.Exe, medium.Dir());
    const Menu menu = WaitForMenu(program);
    ASSERT_NE(menu.Dialog, nullptr);
    ASSERT_EQ(Rig::Focused(menu.Dialog), menu.Install) << "the focus starts on Install";
    Type({VK_RETURN});
    ASSERT_TRUE(Rig::WaitUntil("X to start and Install to be enabled again",
                               [&] { return medium.Runs("x.exe").size() == 1 && Rig::IsEnabled(menu.Install); }));
    EXPECT_TRUE(
        Rig::WaitUntil("the focus to come back to Install", [&] { return Rig::Focused(menu.Dialog) == menu.Install; }));
    c.then(menu, medium);
    ExpectEndsWithZero(program);
    EXPECT_EQ(medium.Runs("x.exe").size(), c.runsOfX);
    EXPECT_TRUE(medium.Runs("y.exe").empty());
  }
}

TEST(KeyboardTypedE2E, EscTypedWhileAStayOpenInstallerStartsLeavesTheMenuOnceItIsReady) {
  Medium medium("typed esc");
  // Takes a while to become ready for input, under the menu's hourglass.
  medium.AddRecorder("x.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  medium.WriteFile("Pelmora.ini", MenuIni());
  Rig::Process program(medium.Exe, medium.Dir());
  const Menu menu = WaitForMenu(program);
  ASSERT_NE(menu.Dialog, nullptr);
  // Both keys enter the menu's queue at once: Esc arrives while X starts.
  Type({VK_RETURN, VK_ESCAPE});
  ExpectEndsWithZero(program);
  ASSERT_EQ(medium.Runs("x.exe").size(), 1u);
  const std::string log = medium.ReadFile("x.log");
  EXPECT_NE(log.find("idle="), std::string::npos) << "the menu left before X was ready";
  const size_t pid = log.find("pid=");
  if (pid != std::string::npos) {
    const std::string title = "testprog_idle " + log.substr(pid + 4, log.find('\n', pid) - pid - 4);
    if (HWND window = Rig::FindWindowOf(0, "TestProgIdle", title.c_str())) Rig::Close(window);
  }
}

}  // namespace
