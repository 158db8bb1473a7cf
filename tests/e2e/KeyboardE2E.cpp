// Both installation menus used with the keyboard alone: the Tab order
// through rows, lists and buttons, Down to choose an entry, Enter and Space
// on a focused button (in the XP-style menu a panel's button, a child of
// the panel), Esc, Alt plus a letter, and Esc pressed while a StayOpen
// installer starts under the hourglass.
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"

namespace {

using namespace ActionsE2E;
using MenuSteps::ExpectEndsWithZero;

const char ClassicTitle[] = "E2E Keyboard Menu";
const char XPTitle[] = "E2E Keyboard XP Menu";
// Ran() reports in this order, not in the order of the runs, so an expected list with several
// names must follow it. The names match PathX to PathW in MenuIni.
const char* const Installers[] = {"x.exe", "y.exe", "z.exe", "w.exe"};

// Group A holds X and Y, group B holds Z and W.
std::string MenuIni(bool xp, const std::string& menuExtra = "") {
  // menuExtra lands inside [PelmoraAction_Menu], because it follows the Type line and precedes the
  // next section. It must consist of whole lines with their line ends, such as "StayOpen=True\n";
  // without the last one, the header [InstallerGroupsList] would be glued to its value.
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n"
             "[PelmoraAction_Menu]\nName=Menu\nTitle=T\nCaption=C\nHeaderCaption=H\n"
             "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=2\nGroup0=A\nGroup1=B\nType=") +
         (xp ? "InstallDialogXP" : "InstallDialog") + "\n" + menuExtra +
         "[InstallerGroupsList]\nG1=A\nG2=B\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nCount=2\nActionAfter=Exit\n"
         "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=CapY\nInstaller1_ExePath=PathY\n"
         "[InstallerGroup_B]\nName=B\nTitle=TB\nCount=2\nActionAfter=Exit\n"
         "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\nInstaller1_Caption=CapW\nInstaller1_ExePath=PathW\n"
         "[Strings_All]\nT=" +
         (xp ? XPTitle : ClassicTitle) +
         "\nH=Welcome\nC=Choose a product:\nI=&Install\nX=E&xit\nTA=Products\nTB=Documents\n"
         "CapX=Product X\nCapY=Product Y\nCapZ=Product Z\nCapW=Product W\n"
         "PathX=x.exe\nPathY=y.exe\nPathZ=z.exe\nPathW=w.exe\n";
}

// Every installer is a recorder, so a key that starts the wrong one shows up by name instead of
// passing as "nothing ran".
struct KeysMedium : Medium {
  KeysMedium(const std::string& name, const std::string& ini) : Medium(name) {
    for (const char* program : Installers) AddRecorder(program, "delay=100\n");
    WriteFile("Pelmora.ini", ini);
  }
  // The installers that ran, in the order of Installers.
  std::vector<std::string> Ran() {
    // A program is listed once however many runs it recorded. A test that cares about a second
    // start has to count Runs() itself, as the StayOpen test does.
    std::vector<std::string> ran;
    for (const char* program : Installers)
      if (!Runs(program).empty()) ran.push_back(program);
    return ran;
  }
};

// Tab, then a wait until the focus has moved; returns the control that has
// it now.
HWND Tab(HWND dialog, Rig::Here at = {}) {
  // Read before the key is sent: read afterwards, it could already be the new control, and the
  // wait would then look for a second move. If the focus stays put, the old control is returned
  // and the caller's comparison fails.
  HWND before = Rig::Focused(dialog);
  Rig::PressKey(dialog, VK_TAB);
  Rig::WaitUntil(
      "Tab to move the focus", [&] { return Rig::Focused(dialog) != before; }, Rig::DefaultWait, at);
  return Rig::Focused(dialog);
}

// The controls of a menu, by what they are to the user.
struct ClassicView {
  std::vector<HWND> Rows;  // radio buttons, in z-order
  HWND Install = nullptr, Exit = nullptr;
};
// Buttons are matched by their full text, ampersand included, so the strings in MenuIni and here
// must change together. A button that is not found stays null.
ClassicView ReadClassic(HWND dialog) {
  ClassicView view;
  for (const Rig::Control& c : Rig::Controls(dialog)) {
    if (c.Kind == Rig::ControlKind::RadioButton) view.Rows.push_back(c.Handle);
    if (c.Kind == Rig::ControlKind::PushButton && c.Text == "&Install") view.Install = c.Handle;
    if (c.Kind == Rig::ControlKind::PushButton && c.Text == "E&xit") view.Exit = c.Handle;
  }
  return view;
}

struct XPView {
  std::vector<HWND> Lists, Buttons;  // one each per panel, top to bottom
};
XPView ReadXP(HWND dialog) {
  XPView view;
  for (const Rig::Control& c : Rig::Controls(dialog)) {
    if (c.ClassName == "ComboBox") view.Lists.push_back(c.Handle);
    if (c.Kind == Rig::ControlKind::PushButton && c.Text == "&Install") view.Buttons.push_back(c.Handle);
  }
  // Sorting both vectors by top edge makes an index mean the same panel in each: Lists[1] and
  // Buttons[1] both belong to group B. Without it the order of enumeration would decide.
  auto top = [&](HWND w) { return Rig::RectIn(w, dialog).top; };
  std::sort(view.Lists.begin(), view.Lists.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
  std::sort(view.Buttons.begin(), view.Buttons.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
  return view;
}

HWND WaitForClassic(const Rig::Process& program, Rig::Here at = {}) {
  return MenuSteps::WaitForMenu(
      program, ClassicTitle, "the first row to be checked",
      [](HWND d) {
        // The controls are read anew on each poll, since rows may still be missing on an early
        // one; the test for empty guards Rows[0].
        const ClassicView view = ReadClassic(d);
        return !view.Rows.empty() && Rig::IsChecked(view.Rows[0]);
      },
      at);
}

HWND WaitForXP(const Rig::Process& program, Rig::Here at = {}) {
  return MenuSteps::WaitForMenu(
      program, XPTitle, "both lists to show their first entries",
      [](HWND d) {
        const XPView view = ReadXP(d);
        // The size is compared first, so that neither index is used before both lists exist.
        return view.Lists.size() == 2 && Rig::ComboSelection(view.Lists[0]) == 0 &&
               Rig::ComboSelection(view.Lists[1]) == 0;
      },
      at);
}

TEST(KeyboardE2E, TheClassicMenuByKeyboardAlone) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and get all they need as
    // arguments.
    void (*walk)(HWND dialog, const ClassicView& view);
    std::vector<std::string> ran;
  } cases[] = {
      {"Tab visits the checked row, Install and Exit; Down checks the next row; Enter presses Install",
       [](HWND d, const ClassicView& v) {
         ASSERT_EQ(Rig::Focused(d), v.Install) << "the focus starts on Install";
         std::vector<HWND> visited;
         for (int i = 0; i < 3; ++i) visited.push_back(Tab(d));
         // The sets leave the direction of the round open; the check of the last control then
         // shows that the round closes after exactly three stops.
         EXPECT_EQ(std::set<HWND>(visited.begin(), visited.end()), (std::set<HWND>{v.Rows[0], v.Install, v.Exit}))
             << "three Tabs visit each tab stop once (the checked row alone of the rows)";
         EXPECT_EQ(visited.back(), v.Install) << "and come back";
         while (Rig::Focused(d) != v.Rows[0] && visited.size() < 6) visited.push_back(Tab(d));
         // The loop above adds at most three Tabs, as visited grows from three to six. That is one
         // more full round, so a row that never gets the focus cannot hang the test.
         Rig::PressKey(d, VK_DOWN);
         // The choice is confirmed before Enter is sent. Rows[1] is product Y, hence y.exe in the
         // expected list.
         EXPECT_TRUE(Rig::WaitUntil("Down to check the next row", [&] { return Rig::IsChecked(v.Rows[1]); }));
         EXPECT_EQ(Rig::Focused(d), v.Rows[1]);
         // The focus is on a radio button here, so Enter has to reach Install as the dialog's
         // default button.
         Rig::PressKey(d, VK_RETURN);
       },
       {"y.exe"}},
      {"Space on the focused Install button",
       [](HWND d, const ClassicView&) { Rig::PressKey(d, VK_SPACE); },
       {"x.exe"}},
      {"Esc", [](HWND d, const ClassicView&) { Rig::PressKey(d, VK_ESCAPE); }, {}},
      {"Alt+X presses Exit", [](HWND d, const ClassicView&) { Rig::PressAltLetter(d, 'x'); }, {}},
  };
  // Each walk ends the program, so every case gets a medium and a process of its own, and no run
  // recorded by one case counts in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysMedium medium("keys classic", MenuIni(false));
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForClassic(program);
    ASSERT_NE(dialog, nullptr);
    // A failed ASSERT inside a walk leaves only the lambda. The lines below still run, and may
    // then wait the full time for a program that nobody told to end.
    c.walk(dialog, ReadClassic(dialog));
    ExpectEndsWithZero(program);
    // The comparison is exact: for Esc and Alt+X the empty list demands that no installer ran.
    EXPECT_EQ(medium.Ran(), c.ran);
  }
}

TEST(KeyboardE2E, TheXPStyleMenuByKeyboardAlone) {
  struct Case {
    const char* what;
    void (*walk)(HWND dialog, const XPView& view);
    std::vector<std::string> ran;
  } cases[] = {
      {"Tab from the first list to its panel's button, Enter presses that button",
       [](HWND d, const XPView& v) {
         ASSERT_EQ(Rig::Focused(d), v.Lists[0]) << "the focus starts in the first panel's list";
         ASSERT_EQ(Tab(d), v.Buttons[0]);
         Rig::PressKey(d, VK_RETURN);
       },
       {"x.exe"}},
      {"Tab to the second list, Down chooses W, Tab to its button, Space presses it",
       [](HWND d, const XPView& v) {
         // This Tab passes the first panel's button, which the case above checks; the next one
         // must arrive in the second list.
         Tab(d);
         ASSERT_EQ(Tab(d), v.Lists[1]);
         Rig::PressKey(d, VK_DOWN);
         // Group B holds Z at index 0 and W at index 1, so one Down from the first entry chooses
         // w.exe.
         EXPECT_TRUE(Rig::WaitUntil("Down to choose W", [&] { return Rig::ComboSelection(v.Lists[1]) == 1; }));
         ASSERT_EQ(Tab(d), v.Buttons[1]);
         Rig::PressKey(d, VK_SPACE);
       },
       {"w.exe"}},
      {"Alt+I from the first list presses the next &Install button, its panel's",
       [](HWND d, const XPView&) { Rig::PressAltLetter(d, 'i'); },
       {"x.exe"}},
      {"Esc", [](HWND d, const XPView&) { Rig::PressKey(d, VK_ESCAPE); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysMedium medium("keys xp", MenuIni(true));
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForXP(program);
    ASSERT_NE(dialog, nullptr);
    // The handles are read once, after both lists are ready, and serve for the whole walk.
    c.walk(dialog, ReadXP(dialog));
    ExpectEndsWithZero(program);
    EXPECT_EQ(medium.Ran(), c.ran);
  }
}

TEST(KeyboardE2E, EscPressedWhileAStayOpenInstallerStartsLeavesTheXPStyleMenu) {
  KeysMedium medium("keys stay open", MenuIni(true, "StayOpen=True\n"));
  // Takes a while to become ready for input, under the menu's hourglass.
  medium.AddRecorder("x.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForXP(program);
  ASSERT_NE(dialog, nullptr);
  // Space acts on whatever has the focus, so the test stops here unless that is the first panel's
  // button.
  ASSERT_EQ(Tab(dialog), ReadXP(dialog).Buttons[0]);
  // Both keys are queued at once: Esc arrives while X starts. Space, so
  // that the start does not depend on Enter reaching a panel's button.
  Rig::PressKey(dialog, VK_SPACE);
  Rig::PressKey(dialog, VK_ESCAPE);
  ExpectEndsWithZero(program);
  // Ran() would hide a second start, so the runs are counted here.
  ASSERT_EQ(medium.Runs("x.exe").size(), 1u);
  // The log is read after the menu has ended, so an "idle=" found in it was written while the menu
  // still waited or just as it left.
  EXPECT_NE(medium.ReadFile("x.log").find("idle="), std::string::npos) << "the menu left before X was ready";
  const std::string log = medium.ReadFile("x.log");
  const size_t pid = log.find("pid=");
  if (pid != std::string::npos) {
    // The number lies between "pid=" and the line end. With "pid=123\n" at position 0 the line end
    // is at 7, the length is 7 - 0 - 4 = 3, and the title becomes "testprog_idle 123".
    const std::string title = "testprog_idle " + log.substr(pid + 4, log.find('\n', pid) - pid - 4);
    if (HWND window = Rig::FindWindowOf(0, "TestProgIdle", title.c_str())) Rig::Close(window);
  }
}

}  // namespace
