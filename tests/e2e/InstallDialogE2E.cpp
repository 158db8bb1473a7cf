// The classic installation menu started for real: its geometry and icon as
// another program sees them, the first row checked, installing a chosen row
// by the Install button and by Enter, the three ways out, the group's
// ActionAfter (back to the menu, too), StayOpen with two installers that
// keep running. ScaledMenusE2E.cpp has both menus on scaled screens.
#include <windows.h>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"

namespace {

using namespace ActionsE2E;
using MenuSteps::ExpectEndsWithZero;

// Goes into the ini files as the text of T and is also what WaitForMenu looks for, so the two
// cannot drift apart.
const char DialogTitle[] = "E2E Install Menu";

// The menu of the worked example: group A holds X, a separator and Y;
// group B holds Z and W; 10 pixels between them.
std::string MenuIni(const std::string& menuExtra = "", const std::string& actionAfterB = "AfterB") {
  // Captions and paths are names looked up in [Strings_All]: CapX leads to "Product X", PathX to
  // x.exe. menuExtra lands inside the menu action's own section, so it must consist of whole lines
  // ending in a newline. actionAfterB must name an action; "Menu" makes group B lead back to the
  // menu. The leading std::string makes each + a string concatenation.
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n"
             "[PelmoraActionsList]\nA1=Menu\nA2=AfterA\nA3=AfterB\n"
             "[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\nTitle=T\nCaption=C\n"
             "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=2\nGroup0=A\nGroup1=B\n"
             "SpaceBetweenGroups=10\n") +
         menuExtra +
         "[PelmoraAction_AfterA]\nType=ExecuteProgram\nName=AfterA\nExePath=after-a.exe\nActionAfter=Exit\n"
         "[PelmoraAction_AfterB]\nType=ExecuteProgram\nName=AfterB\nExePath=after-b.exe\nActionAfter=Exit\n"
         "[InstallerGroupsList]\nG1=A\nG2=B\n"
         "[InstallerGroup_A]\nName=A\nCount=3\nActionAfter=AfterA\n"
         "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=-\n"
         "Installer2_Caption=CapY\nInstaller2_ExePath=PathY\n"
         "[InstallerGroup_B]\nName=B\nCount=2\nActionAfter=" +
         actionAfterB +
         "\n"
         "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
         "Installer1_Caption=CapW\nInstaller1_ExePath=PathW\nInstaller1_ExeParams=ParW\n"
         "[Strings_All]\nT=" +
         DialogTitle +
         "\nC=Choose a product:\nI=&Install\nX=E&xit\n"
         "CapX=Product X\nCapY=Product Y\nCapZ=Product Z\nCapW=Product W\n"
         "PathX=x.exe\nPathY=y.exe\nPathZ=z.exe\nPathW=w.exe\nParW=/w\n";
}

// A medium with the menu and recording programs for every installer.
struct MenuMedium : Medium {
  // The delay gives every program a measurable length, so that a start recorded too early falls
  // before the other program's end.
  explicit MenuMedium(const std::string& name, const std::string& ini = MenuIni()) : Medium(name) {
    for (const char* program : {"x.exe", "y.exe", "z.exe", "w.exe", "after-a.exe", "after-b.exe"})
      AddRecorder(program, "delay=300\n");
    WriteFile("Pelmora.ini", ini);
  }
};

// ---- Reading the dialog from outside ----------------------------------------

struct ControlView {
  HWND Handle = nullptr;
  std::string Text;
  RECT Bounds = {};  // in the dialog's client area
  bool Checked = false;
  bool Enabled = false;
  bool Radio = false;
};

// A snapshot: the handles stay good while the dialog lives, but the checked and enabled flags are
// those of the moment of reading. A wait for a change therefore has to call ReadDialog anew each
// time.
struct DialogView {
  RECT Client = {};
  std::vector<ControlView> Rows;  // radio buttons, in z-order
  // The handles stay null when no button bears the expected caption.
  ControlView Install, Exit;
};

DialogView ReadDialog(HWND dialog) {
  DialogView view;
  const SIZE client = Rig::ClientSize(dialog);
  // The client area starts at 0,0, so right and bottom are its width and height.
  view.Client = RECT{0, 0, client.cx, client.cy};
  for (const Rig::Control& c : Rig::Controls(dialog)) {
    if (c.ClassName != "Button") continue;
    ControlView control;
    control.Handle = c.Handle;
    control.Text = c.Text;
    control.Bounds = Rig::RectIn(c.Handle, dialog);
    control.Radio = c.Kind == Rig::ControlKind::RadioButton;
    control.Checked = Rig::IsChecked(c.Handle);
    control.Enabled = c.Enabled;
    if (control.Radio)
      view.Rows.push_back(control);
    else if (control.Text == "&Install")
      view.Install = control;
    else if (control.Text == "E&xit")
      view.Exit = control;
  }
  return view;
}

void Click(HWND control) { Rig::Press(control); }

// Waits for the menu and for its first row to be checked (it is checked
// as the dialog is shown).
HWND WaitForMenu(const Rig::Process& program, Rig::Here at = {}) {
  return MenuSteps::WaitForMenu(
      program, DialogTitle, "the first row to be checked",
      [](HWND dialog) {
        // A dialog seen before its rows exist gives an empty list, which has to count as "not yet"
        // before the first row is touched.
        const DialogView view = ReadDialog(dialog);
        return !view.Rows.empty() && view.Rows[0].Checked;
      },
      at);
}

// The program's icon as the system draws it at 32 x 32 on the dialog's
// colour.
std::vector<COLORREF> IconPixels(const std::string& exe) {
  // Gives 1024 pixels, or none when the program file cannot be loaded; the caller checks the size
  // before it indexes.
  std::vector<COLORREF> pixels;
  // Loaded as a data file, for its resources alone: none of its code runs.
  TOwned<ModuleHandle> module(LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return pixels;
  TOwned<IconHandle> icon(static_cast<HICON>(LoadImageA(module.Get(), MAKEINTRESOURCEA(1), IMAGE_ICON, 32, 32, 0)));
  TWindowDC screen(nullptr);
  TOwned<MemoryDC> memory(CreateCompatibleDC(screen.Get()));
  // Made from the screen's DC, not the memory DC: a new memory DC holds a monochrome bitmap, and
  // one compatible with it would lose the colours.
  TOwned<GdiObject> bitmap(CreateCompatibleBitmap(screen.Get(), 32, 32));
  // Declared after the bitmap and the DC, so it is destroyed before them; a bitmap should not be
  // deleted while it is selected into a DC.
  TSelectObject selected(memory.Get(), bitmap.Get());
  RECT all = {0, 0, 32, 32};
  // The icon's transparent parts show what lies beneath, so the background has to be the dialog's
  // colour for the comparison to hold there.
  FillRect(memory.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
  if (icon) DrawIconEx(memory.Get(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
  // Row by row, so that the pixel at x,y has the index y * 32 + x. The test compares index by
  // index with what Rig::Pixels returns.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) pixels.push_back(GetPixel(memory.Get(), x, y));
  return pixels;
}

// ---- Tests ---------------------------------------------------------------------

TEST(InstallDialogE2E, TheMenuShowsItsRowsIconAndButtonsWhereTheLayoutPutsThem) {
  MenuMedium medium("menu geometry");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  const DialogView view = ReadDialog(dialog);
  EXPECT_EQ(view.Client.right, 374);
  EXPECT_EQ(view.Client.bottom, 198) << "88 + four rows, a separator and the 10-pixel gap";
  struct Row {
    const char* text;
    const char* bounds;
    bool checked;
  } rows[] = {
      {"Product X", "53,40 228x17", true},
      {"Product Y", "53,80 228x17", false},   // after the separator's 20 pixels
      {"Product Z", "53,110 228x17", false},  // after the gap
      {"Product W", "53,130 228x17", false},
  };
  // Group A lists three entries, but the separator is no radio button. It still takes a step of 20
  // pixels: X is at 40, the separator at 60, Y at 80, and Z at 100 plus the gap of 10, which is
  // 110.
  ASSERT_EQ(view.Rows.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(view.Rows[i].Text, rows[i].text) << i;
    EXPECT_EQ(Rig::Describe(view.Rows[i].Bounds), rows[i].bounds) << rows[i].text;
    EXPECT_EQ(view.Rows[i].Checked, rows[i].checked) << rows[i].text;
  }
  // The buttons are 5 pixels apart (159 + 100 = 259, then 264), and Exit ends at 364, 10 short of
  // the client width of 374.
  EXPECT_EQ(Rig::Describe(view.Install.Bounds), "159,166 100x23");
  EXPECT_EQ(Rig::Describe(view.Exit.Bounds), "264,166 100x23");
  EXPECT_EQ(Rig::Focused(dialog), view.Install.Handle) << "the focus starts on Install";
  EXPECT_TRUE(GetWindowLongA(view.Install.Handle, GWL_STYLE) & BS_DEFPUSHBUTTON) << "Install is the default button";

  // The icon at 10,10: the program's own, drawn at 32 x 32.
  const std::vector<COLORREF> expected = IconPixels(medium.Exe);
  // Needed before the comparison, which indexes expected by the position in shown.
  ASSERT_EQ(expected.size(), 32u * 32u);
  std::vector<COLORREF> shown;
  size_t same = 0;
  // Polled because the window may not have painted yet; the count starts from 0 at each try. Nine
  // tenths of 1024 is 921 in whole numbers, so at least 922 pixels must match. The result of Poll
  // is not used: the check after it judges the last count.
  Rig::Poll(
      [&] {
        shown = Rig::Pixels(dialog, RECT{10, 10, 42, 42});
        same = 0;
        for (size_t i = 0; i < shown.size(); ++i) same += shown[i] == expected[i];
        return same > expected.size() * 9 / 10;
      },
      5000);
  EXPECT_GT(same, expected.size() * 9 / 10) << "the square at 10,10 is not the program's icon";

  // The menu stays up until someone leaves it, so the test has to close it before it can expect
  // the program to end.
  Click(view.Exit.Handle);
  ExpectEndsWithZero(program);
  EXPECT_TRUE(medium.Runs("x.exe").empty());
}

TEST(InstallDialogE2E, InstallRunsTheChosenRowToItsEndThenItsGroupsActionAfter) {
  struct Case {
    const char* what;
    // Counts radio buttons, not entries of the ini: 1 is Y, which is Installer2 of group A because
    // the separator is skipped, and 3 is W, the second entry of group B.
    size_t row;    // the row to choose
    bool byEnter;  // Enter instead of a click on Install
    const char* installer;
    const char* commandLine;
    const char* after;
  } cases[] = {
      {"the fourth row and the Install button", 3, false, "w.exe", "\"w.exe\" /w", "after-b.exe"},
      {"the second row and Enter", 1, true, "y.exe", "\"y.exe\"", "after-a.exe"},
      {"the first row as shown, and Enter", 0, true, "x.exe", "\"x.exe\"", "after-a.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A medium for each case, so that runs of an earlier case cannot be counted in this one.
    MenuMedium medium("menu install");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForMenu(program);
    ASSERT_NE(dialog, nullptr);
    DialogView view = ReadDialog(dialog);
    ASSERT_EQ(view.Rows.size(), 4u);
    Click(view.Rows[c.row].Handle);
    // Install acts on the checked row, so the click must have taken effect first. The dialog is
    // read again because view still shows the state before it.
    ASSERT_TRUE(Rig::WaitUntil("the row to be checked", [&] { return ReadDialog(dialog).Rows[c.row].Checked; }));
    if (c.byEnter) {
      // The click moved the focus to the row: Enter goes to the default
      // button.
      Rig::PressKey(dialog, VK_RETURN);
    } else {
      Click(view.Install.Handle);
    }
    EXPECT_TRUE(Rig::WaitGone(dialog)) << "the menu closes for the installer";
    ExpectEndsWithZero(program);
    const auto installer = medium.Runs(c.installer);
    const auto after = medium.Runs(c.after);
    ASSERT_EQ(installer.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // W gets its parameter after one space; X and Y have none, and their line is the quoted path
    // with nothing after it.
    EXPECT_EQ(installer[0].CommandLine, c.commandLine);
    EXPECT_EQ(installer[0].CurrentDir, medium.Dir());
    EXPECT_GT(after[0].Start, installer[0].End) << "the ActionAfter ran before the installer had ended";
    // Compared as std::string, since two const char pointers would be compared by address and not
    // by text.
    for (const char* other : {"x.exe", "y.exe", "z.exe", "w.exe"})
      if (std::string(other) != c.installer) EXPECT_TRUE(medium.Runs(other).empty()) << other;
  }
}

TEST(InstallDialogE2E, ExitEscAndTheCloseBoxEachEndTheRun) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers; the dialog and its
    // view are passed in instead.
    void (*leave)(HWND dialog, const DialogView& view);
  } cases[] = {
      {"Exit", [](HWND, const DialogView& v) { Click(v.Exit.Handle); }},
      {"Esc", [](HWND d, const DialogView&) { Rig::PressKey(d, VK_ESCAPE); }},
      {"the close box", [](HWND d, const DialogView&) { Rig::CloseBox(d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuMedium medium("menu leave");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForMenu(program);
    ASSERT_NE(dialog, nullptr);
    const DialogView view = ReadDialog(dialog);
    // A row other than the one checked at first, so that leaving is tested with a choice the user
    // has made.
    Click(view.Rows[2].Handle);  // a choice made, then left
    Rig::WaitUntil("the third row to be checked", [&] { return ReadDialog(dialog).Rows[2].Checked; });
    c.leave(dialog, view);
    ExpectEndsWithZero(program);
    // Neither an installer nor an ActionAfter may have run. The loop's program hides the process
    // of the same name, which has ended by now.
    for (const char* program : {"x.exe", "y.exe", "z.exe", "w.exe", "after-a.exe", "after-b.exe"})
      EXPECT_TRUE(medium.Runs(program).empty()) << program;
  }
}

TEST(InstallDialogE2E, AnActionAfterLeadingBackShowsTheMenuAgainWithTheFirstRowChecked) {
  // Only group B leads back to the menu; group A still goes on to after-a.exe. The row chosen
  // below must therefore be one of B's.
  MenuMedium medium("menu again", MenuIni("", "Menu"));
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  DialogView view = ReadDialog(dialog);
  Click(view.Rows[3].Handle);
  ASSERT_TRUE(Rig::WaitUntil("the fourth row to be checked", [&] { return ReadDialog(dialog).Rows[3].Checked; }));
  Click(view.Install.Handle);
  // The old dialog must be gone before the next wait: the new one bears the same title, and the
  // wait could otherwise find the old one.
  ASSERT_TRUE(Rig::WaitGone(dialog));
  // W runs to its end; B's ActionAfter is the menu itself.
  HWND again = WaitForMenu(program);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(medium.Runs("w.exe").size(), 1u);
  EXPECT_GE(medium.Runs("w.exe")[0].End, 0) << "the menu came back before the installer had ended";
  // The earlier view holds handles of the closed dialog, so the new one is read afresh.
  view = ReadDialog(again);
  ASSERT_EQ(view.Rows.size(), 4u);
  EXPECT_TRUE(view.Rows[0].Checked);
  EXPECT_FALSE(view.Rows[3].Checked) << "the last choice does not carry over";
  EXPECT_EQ(view.Client.right, 374);
  EXPECT_EQ(view.Client.bottom, 198);
  // Leaves by Esc, since installing from group B would bring the menu up once more.
  Rig::PressKey(again, VK_ESCAPE);
  ExpectEndsWithZero(program);
}

TEST(InstallDialogE2E, StayOpenStartsTwoProgramsOneAfterTheOtherAndTheyOutliveTheMenu) {
  Medium medium("menu stay open");
  // Two programs that take a while to become ready for input.
  medium.AddRecorder("first.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  medium.AddRecorder("second.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  // The group's ActionAfter names an action that is not in the list, so nothing in this ini could
  // run after an installer.
  medium.WriteFile("Pelmora.ini",
                   std::string("[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA=Menu\n"
                               "[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\nTitle=T\nStayOpen=True\n"
                               "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=1\nGroup0=G\n"
                               "[InstallerGroupsList]\nG=G\n"
                               "[InstallerGroup_G]\nName=G\nCount=2\nActionAfter=Never\n"
                               "Installer0_Caption=One\nInstaller0_ExePath=P1\nInstaller1_Caption=Two\n"
                               "Installer1_ExePath=P2\n"
                               "[Strings_All]\nT=") +
                       DialogTitle +
                       "\nI=&Install\nX=E&xit\nOne=First program\nTwo=Second program\nP1=first.exe\n"
                       "P2=second.exe\n");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  const DialogView view = ReadDialog(dialog);
  ASSERT_EQ(view.Rows.size(), 2u);

  // Collected for the end of the test, where the programs still running are closed.
  std::vector<HWND> windows;
  for (size_t row = 0; row < 2; ++row) {
    const char* name = row == 0 ? "first.exe" : "second.exe";
    SCOPED_TRACE(name);
    Click(view.Rows[row].Handle);
    ASSERT_TRUE(Rig::WaitUntil("the row to be checked", [&] { return ReadDialog(dialog).Rows[row].Checked; }));
    Click(view.Install.Handle);
    // While the program starts, both buttons are disabled; the rows and
    // the menu itself stay.
    Rig::WaitUntil("both buttons to be disabled while the program starts", [&] {
      const DialogView now = ReadDialog(dialog);
      return !now.Install.Enabled && !now.Exit.Enabled;
    });
    EXPECT_TRUE(Rig::IsVisible(dialog));
    EXPECT_TRUE(ReadDialog(dialog).Rows[row].Enabled);
    // Makes sense only after the wait for the disabled state: straight after the click the buttons
    // may still be enabled, and this wait would be over before the program had started.
    Rig::WaitUntil("both buttons to be enabled again (they stayed disabled)", [&] {
      const DialogView now = ReadDialog(dialog);
      return now.Install.Enabled && now.Exit.Enabled;
    });
    const auto runs = medium.Runs(name);
    ASSERT_EQ(runs.size(), 1u);
    // Read as raw text because ParseRecords drops the idle and pid lines. The name is cut at its
    // dot: "first.exe" gives "first.log".
    const std::string log = medium.ReadFile(std::string(name).substr(0, std::string(name).find('.')) + ".log");
    EXPECT_NE(log.find("idle="), std::string::npos) << "the menu came back before the program was ready";
    const size_t pid = log.find("pid=");
    ASSERT_NE(pid, std::string::npos);
    // From "pid=1234" the text starts 4 characters in and runs to the end of the line, which gives
    // "testprog_idle 1234". Both programs have the same window class, so the number in the title
    // tells them apart.
    const std::string title = "testprog_idle " + log.substr(pid + 4, log.find('\n', pid) - pid - 4);
    windows.push_back(Rig::FindWindowOf(0, "TestProgIdle", title.c_str()));
    EXPECT_NE(windows.back(), nullptr);
  }
  EXPECT_TRUE(Rig::IsVisible(dialog)) << "Install never closes a StayOpen menu";
  Click(view.Exit.Handle);
  ExpectEndsWithZero(program);
  // The menu has ended by now, and an End still at -1 means that the program has not recorded its
  // own end.
  for (const char* name : {"first.exe", "second.exe"})
    EXPECT_LT(medium.Runs(name)[0].End, 0) << name << " did not outlive the menu";
  // Closed last: a program closed earlier could record its end and fail the check above.
  for (HWND window : windows) Rig::Close(window);
}

}  // namespace
