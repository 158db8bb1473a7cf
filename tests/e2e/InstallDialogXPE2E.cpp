// The XP-style installation menu started for real: its geometry as another
// program sees it, an entry chosen in a panel's list and installed by the
// panel's button or icon, the group's ActionAfter, Esc with a list focused,
// the exit link, the close box, StayOpen, and a few pixels of what the
// screen shows at 24 bits. The 8-bit run (an 8-bit screen) checks
// behaviour only: Wine draws badly there.
#include <windows.h>

#include <algorithm>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"
#include "tests/shared/PictureFiles.h"

namespace {

using namespace ActionsE2E;
using MenuSteps::ExpectEndsWithZero;

// MenuIni writes this as the menu's title string and WaitForMenu looks the window up by it, so
// both must come from this one constant.
const char DialogTitle[] = "E2E XP Menu";

// Group A holds X, a separator and Y, with an icon; group B holds Z and W,
// whose 16-colour icon is broken (no screen here has fewer than 256
// colours, so it must never be read). No SpaceBetweenGroups: 3 pixels above
// each panel.
std::string MenuIni(const std::string& menuExtra = "") {
  // menuExtra goes in straight after the Group lines, so its keys still belong to
  // [PelmoraAction_Menu]; each must end in a newline or it would run into the next section header.
  // Captions, paths and parameters are names looked up in [Strings_All]: Installer1_ExePath=PathW
  // gives w.exe, and Installer1_ExeParams=ParW gives /w.
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n"
             "[PelmoraActionsList]\nA1=Menu\nA2=AfterA\nA3=AfterB\n"
             "[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nTitle=T\nHeaderCaption=H\nCaption=C\n"
             "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=2\nGroup0=A\nGroup1=B\n") +
         menuExtra +
         "[PelmoraAction_AfterA]\nType=ExecuteProgram\nName=AfterA\nExePath=after-a.exe\nActionAfter=Exit\n"
         "[PelmoraAction_AfterB]\nType=ExecuteProgram\nName=AfterB\nExePath=after-b.exe\nActionAfter=Exit\n"
         "[InstallerGroupsList]\nG1=A\nG2=B\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nIconFilePath=icons\\a.ico\nCount=3\nActionAfter=AfterA\n"
         "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=-\n"
         "Installer2_Caption=CapY\nInstaller2_ExePath=PathY\n"
         "[InstallerGroup_B]\nName=B\nTitle=TB\nIcon16FilePath=icons\\broken.ico\nCount=2\nActionAfter=AfterB\n"
         "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
         "Installer1_Caption=CapW\nInstaller1_ExePath=PathW\nInstaller1_ExeParams=ParW\n"
         "[Strings_All]\nT=" +
         DialogTitle +
         "\nH=Welcome\nC=Choose a product:\nI=&Install\nX=Exit\nTA=Products\nTB=Documents\n"
         "CapX=Product X\nCapY=Product Y\nCapZ=Product Z\nCapW=Product W\n"
         "PathX=x.exe\nPathY=y.exe\nPathZ=z.exe\nPathW=w.exe\nParW=/w\n";
}

// A medium holding all that MenuIni names. It must be complete before the program is started on
// it; a test that needs something different changes the files between this constructor and the
// Rig::Process line.
struct MenuMedium : Medium {
  explicit MenuMedium(const std::string& name, const std::string& ini = MenuIni()) : Medium(name) {
    // The programs a test does not expect are put there as well: only then does an empty Runs()
    // show that the menu left them alone, and not merely that there was nothing to start.
    for (const char* program : {"x.exe", "y.exe", "z.exe", "w.exe", "after-a.exe", "after-b.exe"})
      AddRecorder(program, "delay=300\n");
    MakeDir("icons");
    WriteFile("icons\\a.ico", PictureFiles::Icon(32, 8));
    // A bitmap under an icon's name. The last test on bad icons shows that such a file ends the
    // program with an error when it is loaded, so a menu that appears at all proves this one was
    // not read.
    WriteFile("icons\\broken.ico", PictureFiles::Bitmap(32, 32));
    WriteFile("Pelmora.ini", ini);
  }
};

// ---- Reading the dialog from outside ----------------------------------------

struct PanelView {
  // Each handle stays null when ReadDialog finds no such control in the panel.
  HWND Handle = nullptr, List = nullptr, Button = nullptr;
  RECT Bounds = {};
};

// A snapshot, in the dialog's client coordinates. The handles serve for as long as the dialog
// lives; the rectangles are those of the moment of reading.
struct DialogView {
  RECT Client = {};
  std::vector<PanelView> Panels;  // top to bottom
  HWND ExitPanel = nullptr;
  RECT ExitBounds = {};
};

// Sorts the dialog's own PelmoraPanel children by width: 483 pixels makes a group's panel, any
// other width the exit link's. A change of the panel width in the layout must be made here too, or
// Panels comes back empty and WaitForMenu never succeeds.
DialogView ReadDialog(HWND dialog) {
  DialogView view;
  GetClientRect(dialog, &view.Client);
  for (const Rig::Control& c : Rig::Controls(dialog)) {
    // Controls may list deeper windows too; the parent check keeps a panel nested in another from
    // being counted.
    if (c.ClassName != "PelmoraPanel" || GetParent(c.Handle) != dialog) continue;
    const RECT r = Rig::RectIn(c.Handle, dialog);
    if (r.right - r.left == 483) {
      PanelView panel;
      panel.Handle = c.Handle;
      panel.Bounds = r;
      for (const Rig::Control& inner : Rig::Controls(c.Handle)) {
        if (inner.ClassName == "ComboBox") panel.List = inner.Handle;
        if (inner.ClassName == "Button") panel.Button = inner.Handle;
      }
      view.Panels.push_back(panel);
    } else {
      view.ExitPanel = c.Handle;
      view.ExitBounds = r;
    }
  }
  // The tests use the index as the group's place in the menu, 0 for group A and 1 for group B, so
  // it must not depend on the order in which the windows are listed.
  std::sort(view.Panels.begin(), view.Panels.end(),
            [](const PanelView& a, const PanelView& b) { return a.Bounds.top < b.Bounds.top; });
  return view;
}

// Waits for the menu and for every list to show its first entry (they are
// selected as the dialog is shown).
HWND WaitForMenu(const Rig::Process& program, Rig::Here at = {}) {
  // Returns the dialog's handle, or null, which each test checks with ASSERT_NE before it reads
  // anything from the dialog.
  return MenuSteps::WaitForMenu(
      program, DialogTitle, "both lists to show their first entries",
      [](HWND dialog) {
        const DialogView view = ReadDialog(dialog);
        // The count comes first because this is also asked while the dialog is still being built,
        // when Panels[0] or Panels[1] may not exist yet.
        return view.Panels.size() == 2 && Rig::ComboSelection(view.Panels[0].List) == 0 &&
               Rig::ComboSelection(view.Panels[1].List) == 0;
      },
      at);
}

// The exit link: a label at the right edge of its 109-pixel panel.
void ClickExitLink(const DialogView& view, Rig::Here at = {}) { Rig::ClickAt(view.ExitPanel, 104, 9, at); }

// A click on a panel's icon, which installs as its button does.
void ClickIcon(const PanelView& panel, Rig::Here at = {}) { Rig::ClickAt(panel.Handle, 17 + 24, 17 + 24, at); }

// ---- Tests ---------------------------------------------------------------------

TEST(InstallDialogXPE2E, TheMenuShowsItsPanelsListsAndExitLinkWhereTheLayoutPutsThem) {
  MenuMedium medium("xp geometry");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  const DialogView view = ReadDialog(dialog);
  EXPECT_EQ(view.Client.right, 571);
  EXPECT_EQ(view.Client.bottom, 357) << "187 + two panels of 82 with 3 pixels above each";
  ASSERT_EQ(view.Panels.size(), 2u);
  // The second top follows from the first: 142 + 82 for the panel + 3 for the gap = 227.
  const char* panels[] = {"44,142 483x82", "44,227 483x82"};
  for (size_t i = 0; i < 2; ++i) {
    const PanelView& panel = view.Panels[i];
    EXPECT_EQ(Rig::Describe(panel.Bounds), panels[i]) << i;
    const RECT list = Rig::RectIn(panel.List, dialog), button = Rig::RectIn(panel.Button, dialog);
    EXPECT_EQ(list.left, panel.Bounds.left + 75) << i;
    EXPECT_EQ(list.top, panel.Bounds.top + 44) << i;
    EXPECT_EQ(list.right - list.left, 174) << i;
    // For the first panel this expects "303,186 112x21", for the second "303,271 112x21": the same
    // offset inside each panel.
    EXPECT_EQ(Rig::Describe(button), std::to_string(44 + 259) + "," + std::to_string(panel.Bounds.top + 44) + " 112x21")
        << i;
    EXPECT_EQ(Rig::Text(panel.Button), "&Install") << i;
    // The low two bits hold the combo box's kind as a number, not as separate flags: 1 is simple,
    // 2 drop-down and 3 drop-down list. So the masked value is compared as a whole.
    EXPECT_EQ(GetWindowLongA(panel.List, GWL_STYLE) & 3, CBS_DROPDOWNLIST) << i << ": pick only, no typing";
  }
  EXPECT_EQ(Rig::ComboItems(view.Panels[0].List), (std::vector<std::string>{"Product X", "-", "Product Y"}));
  EXPECT_EQ(Rig::ComboItems(view.Panels[1].List), (std::vector<std::string>{"Product Z", "Product W"}));
  // 357 - 28 = 329 for the top. This panel is placed from the bottom edge, so its top moves with
  // the number of groups.
  EXPECT_EQ(Rig::Describe(view.ExitBounds), "451,329 109x19") << "28 pixels above the bottom";
  EXPECT_EQ(Rig::Focused(dialog), view.Panels[0].List) << "the focus starts in the first panel's list";

  ClickExitLink(view);
  ExpectEndsWithZero(program);
}

// The two cases cross panel, entry and way of clicking, so that a mix-up of groups or of entries
// starts a wrong program. Entry 2 of the first panel also shows that the separator keeps its
// index: Y is third in the list, as Installer2 is in the script.
TEST(InstallDialogXPE2E, AnEntryChosenInAPanelRunsToItsEndByTheButtonOrTheIconThenItsGroupsActionAfter) {
  struct Case {
    const char* what;
    size_t panel;
    int entry;
    bool byIcon;
    const char* installer;
    const char* commandLine;
    const char* after;
  } cases[] = {
      {"the second panel's second entry by its button", 1, 1, false, "w.exe", "\"w.exe\" /w", "after-b.exe"},
      {"the first panel's third entry by its icon", 0, 2, true, "y.exe", "\"y.exe\"", "after-a.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuMedium medium("xp install");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForMenu(program);
    ASSERT_NE(dialog, nullptr);
    const DialogView view = ReadDialog(dialog);
    const PanelView& panel = view.Panels[c.panel];
    Rig::SelectComboItem(panel.List, c.entry);
    // The click installs whatever the list holds at that moment. Pressed too early, the first case
    // would start Z, the entry selected at the start, instead of W.
    ASSERT_TRUE(Rig::WaitUntil("the entry to be chosen", [&] { return Rig::ComboSelection(panel.List) == c.entry; }));
    if (c.byIcon)
      ClickIcon(panel);
    else
      Rig::Press(panel.Button);
    EXPECT_TRUE(Rig::WaitGone(dialog)) << "the menu closes for the installer";
    // The records are read only after the program has ended, when the whole chain of installer and
    // ActionAfter is behind it.
    ExpectEndsWithZero(program);
    const auto installer = medium.Runs(c.installer);
    const auto after = medium.Runs(c.after);
    // Stops here unless there is exactly one run of each, since the lines below read element 0.
    ASSERT_EQ(installer.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(installer[0].CommandLine, c.commandLine);
    EXPECT_GT(after[0].Start, installer[0].End) << "the ActionAfter ran before the installer had ended";
    // The chosen installer is left out of the list; the other three, from either group, must not
    // have run.
    for (const char* other : {"x.exe", "y.exe", "z.exe", "w.exe"})
      if (std::string(other) != c.installer) EXPECT_TRUE(medium.Runs(other).empty()) << other;
  }
}

TEST(InstallDialogXPE2E, EscWithAListFocusedTheExitLinkAndTheCloseBoxEachEndTheRun) {
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing. It gets
    // both the dialog and the view, as the exit link is clicked through its panel and the other
    // two ways act on the dialog.
    void (*leave)(HWND dialog, const DialogView& view);
  } cases[] = {
      {"Esc to the focused list",
       [](HWND d, const DialogView&) {
         EXPECT_EQ(Rig::ClassOf(Rig::Focused(d)), "ComboBox") << "a list has the focus";
         Rig::PressKey(d, VK_ESCAPE);
       }},
      {"the exit link", [](HWND, const DialogView& v) { ClickExitLink(v); }},
      {"the close box", [](HWND d, const DialogView&) { Rig::CloseBox(d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuMedium medium("xp leave");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = WaitForMenu(program);
    ASSERT_NE(dialog, nullptr);
    const DialogView view = ReadDialog(dialog);
    // Leaves W selected in the second list, so the run also shows that selecting alone installs
    // nothing, whichever way the menu is left.
    Rig::SelectComboItem(view.Panels[1].List, 1);  // a choice made, then left
    c.leave(dialog, view);
    ExpectEndsWithZero(program);
    for (const char* name : {"x.exe", "y.exe", "z.exe", "w.exe", "after-a.exe", "after-b.exe"})
      EXPECT_TRUE(medium.Runs(name).empty()) << name;
  }
}

TEST(InstallDialogXPE2E, StayOpenStartsTheChosenProgramsAndTheExitLinkEndsTheRun) {
  MenuMedium medium("xp stay open", MenuIni("StayOpen=True\n"));
  // These come after the constructor has put plain recorders under the same names, and before the
  // menu starts. Here the programs must still be running when the menu ends, which the short-lived
  // recorders would not be.
  medium.AddRecorder("x.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  medium.AddRecorder("w.exe", "busy=700\nlifetime=60000\n", "testprog_idle");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  const DialogView view = ReadDialog(dialog);
  // W by the second panel's button, then X by the first panel's icon.
  Rig::SelectComboItem(view.Panels[1].List, 1);
  Rig::Press(view.Panels[1].Button);
  // Waits for W's record before X is started, so the two starts do not overlap and
  // Runs("w.exe")[0] exists for the next line.
  ASSERT_TRUE(Rig::WaitUntil("W to start", [&] { return medium.Runs("w.exe").size() == 1; }));
  EXPECT_EQ(medium.Runs("w.exe")[0].CommandLine, "\"w.exe\" /w");
  ClickIcon(view.Panels[0]);
  ASSERT_TRUE(Rig::WaitUntil("X to start", [&] { return medium.Runs("x.exe").size() == 1; }));
  EXPECT_TRUE(Rig::IsVisible(dialog)) << "install clicks never close a StayOpen menu";
  // Both programs wait for input before the exit link is taken.
  ASSERT_TRUE(Rig::WaitUntil("X to wait for input",
                             [&] { return medium.ReadFile("x.log").find("idle=") != std::string::npos; }));
  ClickExitLink(view);
  ExpectEndsWithZero(program);
  // A run without a recorded end has a negative End, so this holds only while the program is still
  // running.
  for (const char* name : {"x.exe", "w.exe"}) EXPECT_LT(medium.Runs(name)[0].End, 0) << name << " outlives the menu";
  EXPECT_TRUE(medium.Runs("after-a.exe").empty());
  EXPECT_TRUE(medium.Runs("after-b.exe").empty());
  // Both programs are still open, and the test closes them so that they do not linger into the
  // next ones. The window title carries the process id, taken from the log: in "pid=1234\n" the
  // number starts at 4 and the newline is at 8, so 8 - 0 - 4 = 4 characters give "testprog_idle
  // 1234".
  for (const char* name : {"x", "w"}) {
    const std::string log = medium.ReadFile(std::string(name) + ".log");
    const size_t pid = log.find("pid=");
    if (pid == std::string::npos) continue;
    const std::string title = "testprog_idle " + log.substr(pid + 4, log.find('\n', pid) - pid - 4);
    if (HWND window = Rig::FindWindowOf(0, "TestProgIdle", title.c_str())) Rig::Close(window);
  }
}

// Each case points group A at icons\bad.ico and puts a different unusable thing there. The error
// must come up in place of the menu, give the reason, and end the program with code 1.
TEST(InstallDialogXPE2E, AnIconThatCannotBeLoadedEndsTheProgramWithAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    void (*make)(MenuMedium& medium);
    const char* reason;
  } cases[] = {
      {"a folder", [](MenuMedium& m) { m.MakeDir("icons\\bad.ico"); }, "it is a folder"},
      {"an empty file", [](MenuMedium& m) { m.WriteFile("icons\\bad.ico", ""); }, "the file is empty"},
      {"a bitmap named .ico", [](MenuMedium& m) { m.WriteFile("icons\\bad.ico", PictureFiles::Bitmap(32, 32)); },
       "it is not an icon file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string ini = MenuIni();
    // 11 is the length of icons\a.ico, the text taken out; the new name may be of another length.
    ini.replace(ini.find("icons\\a.ico"), 11, "icons\\bad.ico");
    MenuMedium medium("xp bad icon", ini);
    // Runs after the constructor, because the icons folder has to exist before anything can be put
    // in it.
    c.make(medium);
    Rig::Process program(medium.Exe, medium.Dir());
    HWND box = Rig::WaitForMessageBox(program.Pid());
    ASSERT_NE(box, nullptr);
    // The text is copied before OK is pressed, since the box is gone afterwards. The checks come
    // after the press, so a wrong text does not leave the program waiting at its box.
    const Rig::MessageBoxView view = Rig::ReadMessageBox(box);
    Rig::PressButtonAndWait(box, "OK");
    EXPECT_EQ(view.Caption, "Application Error");
    EXPECT_NE(view.Text.find("EInvalidGraphic"), std::string::npos) << view.Text;
    EXPECT_NE(view.Text.find("Cannot load the picture \"icons\\bad.ico\""), std::string::npos) << view.Text;
    EXPECT_NE(view.Text.find(c.reason), std::string::npos) << view.Text;
    // Starts as a value that is neither success nor the expected 1, so only a code really
    // delivered by WaitExit can pass.
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(ExitWait, &code)) << "Pelmora did not end";
    EXPECT_EQ(code, 1u);
  }
}

// The demo medium's own script, its menu lines pointed at its XP-style
// menu, with its icons: three panels, and a separator
// entry that starts nothing and goes on to the question of its group.
TEST(InstallDialogXPE2E, TheDemoMediumsMenuShowsItsGroupsAndInstallsAndExits) {
  Medium medium("xp demo");
  std::string ini = Rig::ReadWholeFile(Rig::WindowsPath(PELMORA_DEMO_DIR "/Pelmora.ini"));
  ASSERT_FALSE(ini.empty());
  // The keys include the carriage return, so only a value that is exactly Menu matches, not a
  // longer name beginning with it. The insertion goes just before that character:
  // "ActionAfter=Menu\r" becomes "ActionAfter=MenuXP\r", which no longer matches, and the search
  // moves on.
  for (const char* key : {"ActionIfNotExists=Menu\r", "ActionIfYes=Menu\r", "ActionAfter=Menu\r"})
    for (size_t at = ini.find(key); at != std::string::npos; at = ini.find(key, at + 1))
      ini.insert(at + std::string(key).size() - 1, "XP");
  medium.WriteFile("Pelmora.ini", ini);
  medium.MakeDir("icons");
  for (const char* icon : {"Products", "Products16", "Documents", "Documents16", "Tools", "Tools16"})
    medium.WriteFile(std::string("icons\\") + icon + ".ico",
                     Rig::ReadWholeFile(Rig::WindowsPath(std::string(PELMORA_DEMO_ICONS "/") + icon + ".ico")));
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = Rig::WaitForWindow(program.Pid(), nullptr, "Quellonsoft Demo Medium");
  ASSERT_NE(dialog, nullptr);
  // Declared outside the wait so that the last reading, the one that met the condition, stays
  // available to the checks below.
  DialogView view;
  ASSERT_TRUE(Rig::WaitUntil("three panels, each at its first entry", [&] {
    view = ReadDialog(dialog);
    return view.Panels.size() == 3 && Rig::ComboSelection(view.Panels[0].List) == 0;
  }));
  // Each group adds 85 pixels, 82 for its panel and 3 for the gap: 187 + 255 = 442.
  EXPECT_EQ(view.Client.bottom, 187 + 3 * 85);
  EXPECT_EQ(Rig::ComboItems(view.Panels[0].List),
            (std::vector<std::string>{"Demo product (with the setup launcher)", "-", "Demo setup program alone"}));
  EXPECT_EQ(Rig::ComboItems(view.Panels[1].List), (std::vector<std::string>{"Text editor"}));
  EXPECT_EQ(Rig::ComboItems(view.Panels[2].List), (std::vector<std::string>{"Read the notes", "www.example.com"}));
  // Entry 1 is the "-" separator. Installing it starts no program and leads straight to the
  // group's ActionAfter, the question waited for below.
  Rig::SelectComboItem(view.Panels[0].List, 1);
  Rig::Press(view.Panels[0].Button);
  // The group's ActionAfter asks whether to go back to the menu: No ends.
  HWND box = Rig::WaitForMessageBox(program.Pid());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Rig::ReadMessageBox(box).Text, "The installer has finished. Back to the installation menu?");
  Rig::PressButtonAndWait(box, "No");
  ExpectEndsWithZero(program);
}

// Bits and planes are multiplied because a screen may spread a pixel over several planes: 1 bit on
// 4 planes is 4 bits, 16 colours.
int ScreenBitsPerPixel() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return bits;
}

// A few points of the menu as the screen shows it: a broken bitmap, a
// wrong colour or a panel out of place shows here.
TEST(InstallDialogXPE2E, TheScreenShowsTheHeaderTheGradientThePanelBorderAndTheFormColour) {
  // Comes before anything is started, so a skipped run leaves no program behind.
  if (ScreenBitsPerPixel() <= 8) GTEST_SKIP() << "colours are checked on a true-colour screen only";
  MenuMedium medium("xp pixels");
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = WaitForMenu(program);
  ASSERT_NE(dialog, nullptr);
  // Points in the dialog's client area, written as panel origin plus offset where they belong to a
  // panel. The bottom border is at 227 + 81 = 308, the last row of an 82-pixel panel; 227 + 82
  // would already be outside it.
  struct Point {
    const char* what;
    int x, y;
    COLORREF colour;
  } points[] = {
      {"the header band", 8, 8, RGB(0, 48, 158)},
      {"the header band's right end", 565, 65, RGB(0, 48, 158)},
      {"the gradient's start", 0, 71, RGB(99, 134, 219)},
      {"the gradient's peak", 178, 71, RGB(213, 222, 244)},
      {"the gradient back at its start colour", 450, 72, RGB(99, 134, 219)},
      {"the form's colour", 10, 200, RGB(90, 126, 220)},
      {"the first panel's left border", 44, 142 + 40, RGB(160, 182, 235)},
      {"the first panel's top border", 44 + 200, 142, RGB(160, 182, 235)},
      {"the second panel's bottom border", 44 + 200, 227 + 81, RGB(160, 182, 235)},
      {"the inside of a panel", 44 + 10, 142 + 70, RGB(90, 126, 220)},
  };
  for (const Point& p : points) {
    COLORREF shown = CLR_INVALID;
    // The window can exist before it is fully painted, so each point gets up to 5 seconds to take
    // its colour. The assignment inside the condition keeps the last colour seen for the failure
    // message.
    Rig::Poll([&] { return (shown = Rig::PixelAt(dialog, p.x, p.y)) == p.colour; }, 5000);
    // A COLORREF keeps red in its lowest byte, so the hexadecimal values in the message read blue,
    // green, red: RGB(0, 48, 158) appears as 9e3000.
    EXPECT_EQ(shown, p.colour) << p.what << " at " << p.x << "," << p.y << ": expected " << std::hex << p.colour
                               << ", shown " << shown;
  }
  Rig::CloseBox(dialog);
  ExpectEndsWithZero(program);
}

}  // namespace
