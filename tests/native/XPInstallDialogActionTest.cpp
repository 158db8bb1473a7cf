// "InstallDialogXP", its dialog and its group panels on the headless
// platform: the panels' places and the dialog's height, the looks by the
// screen's depth, installing by a panel's button or icon, the ways out,
// StayOpen (nested clicks included), and the configurations it refuses.
#include <functional>

#include "engine/LoadLimits.h"
#include "menus/InstallDialogActions.h"
#include "platform/headless/DisplayControls.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/ProcessControls.h"
#include "tests/native/SpineFixture.h"
#include "tests/shared/PictureFiles.h"

namespace {

// Gives "left,top widthxheight", for example "0,70 595x4", so one comparison covers all four
// numbers and a failure prints them together. Callers also cut the text at its first comma to test
// the left edge alone.
std::string RectOf(const TControl& c) {
  return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " + std::to_string(c.Width()) + "x" +
         std::to_string(c.Height());
}

// A TColor holds blue in its high byte and red in its low one, so the digits run the other way
// round from an RGB notation: DC is the blue 220, 5A the red 90.
constexpr TColor XPColor = 0xDC7E5A;    // red 90, green 126, blue 220
constexpr TColor LineColor = 0xEBB6A0;  // red 160, green 182, blue 235

// A holds X, a separator and Y, with both icons; B holds Z and W without
// icons; Empty holds nothing; Only16 and OnlyFull have one icon each.
const char Groups[] =
    "[Strings_All]\nCapX=Product X\nCapY=Product Y\nCapZ=Product Z\nCapW=Product W\n"
    "PathX=x.exe\nPathY=y.exe\nPathZ=z.exe\nPathW=w.exe\nParW=/w\nTitleA=Products\nTitleB=Documents\n"
    "Title=Demo Menu\nCaption=Choose a product:\nHeader=Welcome\nInstall=&Install\nExitText=Exit\n"
    "[InstallerGroupsList]\nG1=A\nG2=B\nG3=Empty\nG4=Only16\nG5=OnlyFull\n"
    "[InstallerGroup_A]\nName=A\nCount=3\nActionAfter=AfterA\nTitle=TitleA\n"
    "IconFilePath=icons\\a.ico\nIcon16FilePath=icons\\a16.ico\n"
    "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=-\n"
    "Installer2_Caption=CapY\nInstaller2_ExePath=PathY\n"
    "[InstallerGroup_B]\nName=B\nCount=2\nActionAfter=AfterB\nTitle=TitleB\n"
    "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
    "Installer1_Caption=CapW\nInstaller1_ExePath=PathW\nInstaller1_ExeParams=ParW\n"
    "[InstallerGroup_Empty]\nName=Empty\nActionAfter=AfterEmpty\n"
    "[InstallerGroup_Only16]\nName=Only16\nCount=1\nIcon16FilePath=icons\\a16.ico\nInstaller0_Caption=CapZ\n"
    "[InstallerGroup_OnlyFull]\nName=OnlyFull\nCount=1\nIconFilePath=icons\\a.ico\nInstaller0_Caption=CapZ\n";

// Shared ground for the tests below. A test loads a script from text, hands the user's actions to
// the headless platform as a callback that runs while the dialog is modal, and then reads back the
// recorded process starts, cursors and message boxes.
class XPInstallDialogActionTest : public SpineTest {
 protected:
  void SetUp() override {
    SpineTest::SetUp();
    AddMediumFiles();
  }
  // Errors caught inside a modal callback would otherwise go unnoticed, so they fail the test
  // here. The streamed front() is evaluated only when the list is not empty, because the macro
  // builds its message only on failure.
  void TearDown() override {
    EXPECT_TRUE(Headless::ModalErrors().empty()) << Headless::ModalErrors().front();
    SpineTest::TearDown();
  }
  // The medium's folder is the current one, as the run controller makes
  // it; the full-colour icon is 32 pixels square, the 16-colour one 16.
  static void AddMediumFiles() {
    Headless::SetCurrentDirValue("C:\\Medium");
    Headless::AddFile("C:\\Medium\\icons\\a.ico", PictureFiles::Icon(32, 8));
    Headless::AddFile("C:\\Medium\\icons\\a16.ico", PictureFiles::Icon(16, 4));
  }
  // Hides the base's Restart so that the loops over cases get the current folder and both icons
  // back each time. A reference to an action or a dialog from before the call must not be used
  // after it.
  void Restart() {
    SpineTest::Restart();
    AddMediumFiles();
  }

  // Loads the action "Menu" from its section lines, which come before the
  // usual texts and so win over them; extra sections come last.
  static TXPInstallDlgAction& Load(const std::string& lines, const std::string& extra = "") {
    // The action's section stays open across the pieces: the caller's lines land inside it, and
    // the caption keys follow. Extra text may therefore start new sections, but lines must not, or
    // the captions would end up in the wrong section.
    LoadAll(std::string(Groups) +
            "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\n" + lines +
            "Title=Title\nCaption=Caption\nHeaderCaption=Header\nInstallButtonCaption=Install\n"
            "ExitButtonCaption=ExitText\n" +
            extra);
    auto* action = dynamic_cast<TXPInstallDlgAction*>(TPelmoraActionRepository::Instance()->FindByName("Menu"));
    // A plain runtime_error passes by the handlers for EInvalidGraphic and EConfigError in the
    // tests below, so a wrong class cannot be mistaken for an expected loading error.
    if (!action) throw std::runtime_error("\"InstallDialogXP\" did not create a TXPInstallDlgAction");
    return *action;
  }

  // Runs the action with the steps as the user's actions in the dialog.
  static std::string Run(TXPInstallDlgAction& action, std::function<void(TXPInstallationDialogForm&)> steps) {
    // The callback ignores the form it is given and works on the action's own dialog. It stays
    // installed after Run returns and holds the action by reference, so a later showing needs its
    // own callback first.
    Headless::OnShowModal = [&action, steps](TCustomForm&) { steps(*action.XPDialog); };
    // Starts with the action's own name, so a run that leaves the next action unset returns
    // "Menu", which no test expects.
    std::string next = action.Name;
    action.Execute(next);
    return next;
  }

  // at() throws when a group got no panel, where plain indexing would read past the end.
  static TXPInstallationGroupFrame& Panel(TXPInstallDlgAction& action, size_t index) {
    return *action.XPDialog->GroupFrames.at(index);
  }

  // Lists the starts in the order they happened. Runs without a Restart between them add up in one
  // list, which the test of repeated showings relies on.
  static std::vector<std::string> CommandLines() {
    std::vector<std::string> lines;
    for (const auto& start : Headless::ProcessStarts()) lines.push_back(start.CommandLine);
    return lines;
  }
};

// The numbers follow one rule: a dialog without panels is 187 high, and each panel adds its 82
// pixels and the gap above it. Two panels with the default gap of 3 give 187 + 2 x 85 = 357, with
// tops at 139 + 3 = 142 and 142 + 82 + 3 = 227. A missing key means 3, while an empty, textual or
// negative value means 0. Group names match by exact case, so "a" does not find A, and a skipped
// name takes no room.
TEST_F(XPInstallDialogActionTest, PanelsStackUnderTheCaptionAndTheDialogGrowsByEach) {
  struct Case {
    const char* what;
    const char* lines;
    std::vector<int> tops;
    int clientHeight;
  } cases[] = {
      {"no group", "", {}, 187},
      {"no SpaceBetweenGroups line: 3 pixels above every panel", "GroupCount=2\nGroup0=A\nGroup1=B\n", {142, 227}, 357},
      {"a gap of 0", "GroupCount=2\nGroup0=A\nGroup1=B\nSpaceBetweenGroups=0\n", {139, 221}, 351},
      {"an empty value", "GroupCount=2\nGroup0=A\nGroup1=B\nSpaceBetweenGroups=\n", {139, 221}, 351},
      {"a value of text", "GroupCount=2\nGroup0=A\nGroup1=B\nSpaceBetweenGroups=wide\n", {139, 221}, 351},
      {"a negative gap", "GroupCount=2\nGroup0=A\nGroup1=B\nSpaceBetweenGroups=-5\n", {139, 221}, 351},
      {"the key in another letter case", "GroupCount=1\nGroup0=A\nspacebetweengroups=10\n", {149}, 279},
      {"an empty group is a panel too", "GroupCount=3\nGroup0=Empty\nGroup1=A\nGroup2=Empty\n", {142, 227, 312}, 442},
      {"a name that finds no group is skipped", "GroupCount=3\nGroup0=a\nGroup1=B\nGroup2=Missing\n", {142}, 272},
  };
  for (const Case& c : cases) {
    Restart();
    TXPInstallDlgAction& action = Load(c.lines);
    TXPInstallationDialogForm& dialog = *action.XPDialog;
    std::vector<int> tops;
    for (const auto& panel : dialog.GroupFrames) {
      tops.push_back(panel->Top());
      // Compares the left edge with its comma, so that 440 could not pass for 44.
      EXPECT_EQ(RectOf(*panel).substr(0, 3), "44,") << c.what;
      EXPECT_EQ(panel->Width(), 483) << c.what;
      EXPECT_EQ(panel->Height(), 82) << c.what;
      EXPECT_TRUE(panel->Visible()) << c.what;
      EXPECT_EQ(panel->Parent(), &dialog) << c.what;
    }
    EXPECT_EQ(tops, c.tops) << c.what;
    EXPECT_EQ(dialog.ClientHeight(), c.clientHeight) << c.what;
    EXPECT_EQ(dialog.ClientWidth(), 571) << c.what;
    // NextTop is where the last panel ends, before any further gap: with two panels at the default
    // gap, 227 + 82 = 309 = 357 - 48. Without panels it is the starting point, 139.
    EXPECT_EQ(dialog.NextTop, c.clientHeight - 48) << c.what << ": 48 pixels stay below the last panel";
    // The exit link 28 pixels above the bottom, the background down to it.
    EXPECT_EQ(dialog.ExitBtnPanel->Top(), c.clientHeight - 28) << c.what;
    EXPECT_EQ(dialog.ExitBtnPanel->Left(), 451) << c.what;
    // The 74 pixels above are the gradient line's top, 70, plus its height, 4, as the next test
    // checks them.
    EXPECT_EQ(dialog.FormBackground->Height(), c.clientHeight - 74) << c.what;
  }
}

// Three looks come out of four depths. At 16 and 32 bits the form is a plain colour, at 8 bits the
// bitmap joins the same colours and the gradient, and at 4 bits grey and silver replace them. The
// icon's choice changes only at 4 bits, so 8 bits still takes the full-colour file.
TEST_F(XPInstallDialogActionTest, TheScreensDepthChoosesTheLooksAndTheIcon) {
  struct Case {
    int bitsPerPixel;
    bool formBitmap;  // XPBACKGROUND under the panels and the exit link
    TColor formColor;
    bool gradient;  // else the silver line
    TColor border;
    int iconSize;  // A's icon: 32 from IconFilePath, 16 from Icon16FilePath
  } cases[] = {
      {32, false, XPColor, true, LineColor, 32},
      {16, false, XPColor, true, LineColor, 32},
      {8, true, XPColor, true, LineColor, 32},
      {4, true, clGray, false, clSilver, 16},
  };
  for (const Case& c : cases) {
    // The depth has to be set before Load, since the dialog and its panels are built while loading
    // and take their looks then. The object lives for one pass of the loop.
    Headless::THeadlessDisplay display(c.bitsPerPixel);
    Restart();
    TXPInstallDlgAction& action = Load("GroupCount=3\nGroup0=A\nGroup1=Only16\nGroup2=OnlyFull\n");
    TXPInstallationDialogForm& d = *action.XPDialog;
    const int bits = c.bitsPerPixel;
    EXPECT_EQ(d.FormBackground->Visible(), c.formBitmap) << bits;
    EXPECT_EQ(d.ExitBtnPanelBackground->Visible(), c.formBitmap) << bits;
    EXPECT_EQ(d.FormBackground->Picture().Empty(), !c.formBitmap) << bits;
    EXPECT_EQ(d.Color(), c.formColor) << bits;
    // The exit link sits on a panel of its own, which would show as a patch if it kept another
    // colour.
    EXPECT_EQ(d.ExitBtnPanel->Color(), c.formColor) << bits << ": the exit link's panel takes the form's colour";
    EXPECT_EQ(d.GradientLineBmp->Visible(), c.gradient) << bits;
    EXPECT_EQ(d.LineLowRes->Visible(), !c.gradient) << bits;
    EXPECT_EQ(RectOf(*d.GradientLineBmp), "0,70 595x4") << bits << ": the size of its bitmap";
    EXPECT_FALSE(d.TopBackground->Picture().Empty()) << bits;
    EXPECT_FALSE(d.SpotGradientBmp->Visible()) << bits;
    TXPInstallationGroupFrame& a = *d.GroupFrames[0];
    // The four shapes together form the panel's border. Their brush must be clear, or they would
    // paint over what lies inside them.
    for (TShape* line : {a.Line01, a.Line02, a.Line03, a.Line04}) {
      EXPECT_EQ(line->PenColor(), c.border) << bits << " " << line->Name;
      EXPECT_TRUE(line->ClearBrush()) << bits << " " << line->Name;
    }
    EXPECT_FALSE(a.FrameBackground->Picture().Empty()) << bits << ": the panel's bitmap at every depth";
    EXPECT_TRUE(a.IconImage->Visible()) << bits;
    EXPECT_EQ(a.IconImage->Picture().Size().Width, c.iconSize) << bits;
    // The path for this depth is empty: no icon, and no fall-back to the
    // other path.
    EXPECT_EQ(d.GroupFrames[1]->IconImage->Visible(), c.iconSize == 16) << bits << ": only a 16-colour icon";
    EXPECT_EQ(d.GroupFrames[2]->IconImage->Visible(), c.iconSize == 32) << bits << ": only a full-colour icon";
  }
}

// The keys hold names of strings, not the texts themselves: Title=Title leads to "Demo Menu"
// through the strings section. A label that showed "Title" would mean the lookup was left out.
TEST_F(XPInstallDialogActionTest, TheDialogAndItsPanelsShowTheActionsTexts) {
  TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
  TXPInstallationDialogForm& d = *action.XPDialog;
  EXPECT_EQ(d.Caption(), "Demo Menu");
  EXPECT_EQ(d.HeaderCaptionLbl->Caption(), "Welcome");
  EXPECT_EQ(d.CaptionLbl->Caption(), "Choose a product:");
  EXPECT_EQ(d.ExitBtn->Caption(), "Exit");
  // Left plus width is checked instead of either one, because the label's width depends on its
  // text while the right edge must stay put.
  EXPECT_EQ(d.ExitBtn->Left() + d.ExitBtn->Width(), 109) << "the exit link keeps to its panel's right edge";
  EXPECT_EQ(d.ExitBtn->Height(), 19);
  EXPECT_EQ(d.ExitBtn->Cursor(), Cursors::HandPoint);
  EXPECT_TRUE(d.KeyPreview);
  EXPECT_FALSE(d.Scaled);
  TXPInstallationGroupFrame& a = Panel(action, 0);
  EXPECT_EQ(a.TitleLbl->Caption(), "Products");
  EXPECT_EQ(a.InstallBtn->Caption(), "&Install");
  EXPECT_EQ(a.IconImage->Cursor(), Cursors::HandPoint);
  // Reads the entries from the headless window behind the list, so they are known to have reached
  // the control on screen. The separator keeps its place, which makes the position in the list
  // equal to the installer's index in the group.
  EXPECT_EQ(Headless::Window(*a.InstallersCbx).Items, (std::vector<std::string>{"Product X", "-", "Product Y"}))
      << "a separator is an entry like any other";
  EXPECT_EQ(Headless::Window(*Panel(action, 1).InstallersCbx).Items,
            (std::vector<std::string>{"Product Z", "Product W"}));
  EXPECT_FALSE(Panel(action, 1).IconImage->Visible()) << "B has no icon";

  // Without a HeaderCaption key: the pool's text for the empty name.
  Restart();
  // Goes round Load, which puts in a HeaderCaption line each time. The cast below then has no
  // check of its own and relies on the Type line written here.
  LoadAll(std::string(Groups) +
          "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nTitle=Title\n");
  auto* bare = static_cast<TXPInstallDlgAction*>(TPelmoraActionRepository::Instance()->FindByName("Menu"));
  EXPECT_EQ(bare->XPDialog->HeaderCaptionLbl->Caption(), "");
  // A missing key gives 3, unlike a key with an empty value, which gives 0 in the first test.
  EXPECT_EQ(bare->SpaceBetweenGroups, 3);
  EXPECT_FALSE(bare->Dialog) << "the classic dialog is never built";
}

// Without StayOpen an install click closes the dialog. Execute then starts the chosen entry with
// the dialog hidden, waits for it, and returns the ActionAfter of the clicked panel's group. Each
// way out returns "Exit" and starts nothing.
TEST_F(XPInstallDialogActionTest, APanelsButtonOrIconInstallsItsChoiceAndGoesOnWithItsGroupsActionAfter) {
  struct Case {
    const char* what;
    std::function<void(TXPInstallationDialogForm&)> steps;
    std::string next;
    std::vector<std::string> started;
  } cases[] = {
      {"the first panel's button as shown",
       [](TXPInstallationDialogForm& d) { Headless::Click(*d.GroupFrames[0]->InstallBtn); },
       "AfterA",
       {"\"x.exe\""}},
      {"the third entry of the first panel by its icon",
       [](TXPInstallationDialogForm& d) {
         // Entry 2 is Product Y, since the separator counts as entry 1. An index that skipped
         // separators would run past the group's two products.
         Headless::SelectItem(*d.GroupFrames[0]->InstallersCbx, 2);
         Headless::Click(*d.GroupFrames[0]->IconImage);
       },
       "AfterA",
       {"\"y.exe\""}},
      {"the second entry of the second panel by its button",
       [](TXPInstallationDialogForm& d) {
         // Product W is the one entry with parameters. ParW is looked up like the path, and its
         // text follows the quoted path after a space.
         Headless::SelectItem(*d.GroupFrames[1]->InstallersCbx, 1);
         Headless::Click(*d.GroupFrames[1]->InstallBtn);
       },
       "AfterB",
       {"\"w.exe\" /w"}},
      // A separator has no path: nothing starts, the script goes on.
      {"the separator",
       [](TXPInstallationDialogForm& d) {
         // The choice is carried out like any other: an attempt is recorded whose command line is
         // just the pair of quotes, and the group's ActionAfter still follows.
         Headless::SelectItem(*d.GroupFrames[0]->InstallersCbx, 1);
         Headless::Click(*d.GroupFrames[0]->InstallBtn);
       },
       "AfterA",
       {"\"\""}},
      {"another panel's choice does not count",
       [](TXPInstallationDialogForm& d) {
         // Each panel keeps its own choice. Changing the second list must not alter what the first
         // panel's button installs, which is still entry 0.
         Headless::SelectItem(*d.GroupFrames[1]->InstallersCbx, 1);
         Headless::Click(*d.GroupFrames[0]->InstallBtn);
       },
       "AfterA",
       {"\"x.exe\""}},
      {"the exit link", [](TXPInstallationDialogForm& d) { Headless::Click(*d.ExitBtn); }, "Exit", {}},
      {"the close box", [](TXPInstallationDialogForm& d) { Headless::CloseBox(d); }, "Exit", {}},
      {"Esc while a list has the focus",
       [](TXPInstallationDialogForm& d) {
         // A failed ASSERT leaves only this callback, not the test, so the checks after Run still
         // execute. The key goes to the form while a child has the focus, which works because
         // KeyPreview is on.
         ASSERT_TRUE(Headless::Focus(*d.GroupFrames[1]->InstallersCbx));
         Headless::PressKey(d, VkEscape);
       },
       "Exit",
       {}},
      {"Esc while a button has the focus",
       [](TXPInstallationDialogForm& d) {
         ASSERT_TRUE(Headless::Focus(*d.GroupFrames[0]->InstallBtn));
         Headless::PressKey(d, VkEscape);
       },
       "Exit",
       {}},
  };
  for (const Case& c : cases) {
    Restart();
    TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
    // Begins as true, so the check below also fails if messages were never processed during the
    // wait and the callback never ran.
    bool visibleWhileRunning = true;
    Headless::OnProcessMessages = [&] { visibleWhileRunning = action.XPDialog->Visible(); };
    EXPECT_EQ(Run(action, c.steps), c.next) << c.what;
    EXPECT_EQ(CommandLines(), c.started) << c.what;
    // When nothing was started there was no wait, and the flag would still hold its starting
    // value.
    if (!c.started.empty()) {
      EXPECT_FALSE(visibleWhileRunning) << c.what << ": the dialog is hidden while the installer runs";
      EXPECT_EQ(Headless::OpenProcessHandleCount(), 0) << c.what << ": the installer was waited for";
    }
  }
}

// The panel passes on what its list reports, -1 for an empty one, without checking it. The dialog
// closes as usual, and the lookup of entry -1 then throws out of Execute before a process is
// started.
TEST_F(XPInstallDialogActionTest, AnEmptyGroupsPanelReportsMinusOneAndTheRunEndsWithoutRunningAnything) {
  TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=Empty\nGroup1=B\n");
  // Starts at 0, so the -1 checked later can only have come from the dialog.
  int reported = 0;
  Headless::OnShowModal = [&](TCustomForm&) {
    EXPECT_EQ(Panel(action, 0).InstallersCbx->ItemIndex(), -1) << "an empty list selects nothing";
    Headless::Click(*Panel(action, 0).InstallBtn);
    reported = action.XPDialog->SelectedInstaller;
  };
  std::string next = action.Name;
  try {
    action.Execute(next);
    ADD_FAILURE() << "the empty group's entry -1 was found";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(reported, -1);
  EXPECT_EQ(action.XPDialog->SelectedGroup->Name, "Empty");
  EXPECT_TRUE(CommandLines().empty());

  // The run controller turns the error into the end of the run, silently.
  Restart();
  // Running through TPelmora needs the [PelmoraMain] section with FirstAction, which Load does not
  // write.
  LoadAll(std::string(Groups) +
          "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA=Menu\n"
          "[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nGroupCount=1\nGroup0=Empty\n");
  // Replaces the first part's callback, which still refers to the action from before the Restart.
  // The form passed in is used directly, so no action has to be looked up.
  Headless::OnShowModal = [](TCustomForm& form) {
    Headless::Click(*static_cast<TXPInstallationDialogForm&>(form).GroupFrames[0]->InstallBtn);
  };
  TPelmora::Instance()->Run();
  EXPECT_TRUE(Headless::MessageBoxes().empty());
  EXPECT_TRUE(CommandLines().empty());
}

// The dialog is built once and shown again for each Execute, so choices made in the first showing
// would still stand in the second if they were not reset.
TEST_F(XPInstallDialogActionTest, EveryShowingStartsEveryListAtItsFirstEntry) {
  TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
  EXPECT_EQ(Run(action,
                [](TXPInstallationDialogForm& d) {
                  Headless::SelectItem(*d.GroupFrames[0]->InstallersCbx, 2);
                  Headless::SelectItem(*d.GroupFrames[1]->InstallersCbx, 1);
                  Headless::Click(*d.GroupFrames[1]->InstallBtn);
                }),
            "AfterB");
  std::vector<int> seen;
  Run(action, [&](TXPInstallationDialogForm& d) {
    for (const auto& panel : d.GroupFrames) {
      // Looks at both the control's index and its window's, since resetting one without the other
      // would show one product and install another. Two panels give four zeros.
      seen.push_back(panel->InstallersCbx->ItemIndex());
      seen.push_back(Headless::Window(*panel->InstallersCbx).ItemIndex);
    }
    Headless::Click(*d.GroupFrames[0]->InstallBtn);
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0}));
  // Both runs are in the list. The second start is x.exe and not y.exe, so the reset choice is
  // also the one that gets installed.
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"\"w.exe\" /w", "\"x.exe\""}));
}

// With StayOpen the install runs inside the click, through OnInstall, while the dialog stays
// modal. The wait for the new process to become idle handles messages, so a second click can run
// within the first: outer start, inner start, inner return, outer return.
TEST_F(XPInstallDialogActionTest, StayOpenStartsEachChoiceInPlaceAndNestedClicksStartMore) {
  TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\nStayOpen=True\n");
  ASSERT_TRUE(action.StayOpen);
  ASSERT_TRUE(action.XPDialog->OnInstall);
  // Held processes stay busy until the test makes them idle, which keeps the waiting loop turning
  // long enough for the nested click.
  Headless::HoldProcesses(true);
  std::vector<std::string> seen;
  int starts = 0;
  Headless::OnProcessMessages = [&] {
    // The waiting loop calls this over and over. Only a start not yet handled gets past, so each
    // process is dealt with once.
    if (static_cast<int>(Headless::ProcessStarts().size()) <= starts) return;
    // The count must go up before the nested click, because that click's own wait enters this
    // callback again. It then finds two starts against a count of 1 and takes index 1; with the
    // old count it would take index 0 again and click once more.
    const int index = starts++;
    TXPInstallationDialogForm& d = *action.XPDialog;
    seen.push_back("start " + std::to_string(index) + ", cursor " + std::to_string(Screen->Cursor()));
    if (index == 0) {
      // Nothing is disabled while the first installer starts: a click on
      // the other panel starts the second one, nested.
      Headless::SelectItem(*d.GroupFrames[1]->InstallersCbx, 1);
      EXPECT_TRUE(Headless::Click(*d.GroupFrames[1]->InstallBtn));
      seen.push_back("inner returned, cursor " + std::to_string(Screen->Cursor()));
    }
    // Ends the wait for this process. For index 0 it comes after the nested click has returned, so
    // the inner wait finishes first.
    Headless::MakeProcessIdle(index);
  };
  const std::string next = Run(action, [&](TXPInstallationDialogForm& d) {
    Headless::Click(*d.GroupFrames[0]->InstallBtn);
    EXPECT_TRUE(d.Modal()) << "an install click leaves the dialog open";
    // The inner click on B's panel came after the outer one on A's and overwrote the selection,
    // although the outer click returned last.
    EXPECT_EQ(d.SelectedGroup->Name, "B") << "the last click's group";
    Headless::Click(*d.ExitBtn);
  });
  EXPECT_EQ(next, "Exit") << "leaving a StayOpen dialog always ends the run";
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"\"x.exe\"", "\"w.exe\" /w"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"start 0, cursor -11", "start 1, cursor -11", "inner returned, cursor 0"}));
  // Each click sets the hourglass, -11, and then the default, 0, without restoring what it found.
  // The inner click therefore shows the default cursor while the outer one is still waiting.
  EXPECT_EQ(Headless::CursorLog(), (std::vector<int>{-11, -11, 0, 0}));
  // StayOpen waits only until an installer is idle, so both processes are still running and are
  // ended here.
  for (int i = 0; i < 2; ++i) Headless::ExitProcess(i, 0);
}

// Esc pressed during the wait only sets the modal result. The click goes on to its end, and the
// modal loop then sees the result and closes the dialog.
TEST_F(XPInstallDialogActionTest, AnEscPressedWhileAStayOpenInstallerStartsLeavesTheDialogOnceItHasStarted) {
  TXPInstallDlgAction& action = Load("GroupCount=1\nGroup0=B\nStayOpen=True\n");
  Headless::HoldProcesses(true);
  bool pressed = false;
  int resultWhileStarting = -1;
  Headless::OnProcessMessages = [&] {
    // Waits for the first start, then lets the key through once. Later calls return at once
    // because pressed stays true.
    if (pressed || Headless::ProcessStarts().size() != 1) return;
    // The user presses Esc under the hourglass; the waiting loop takes it.
    pressed = Headless::PressKey(*action.XPDialog, VkEscape);
    Headless::MakeProcessIdle(0);
  };
  const std::string next = Run(action, [&](TXPInstallationDialogForm& d) {
    Headless::Click(*d.GroupFrames[0]->InstallBtn);
    // Read after the click has returned, to show that finishing the installation did not overwrite
    // the result Esc had set.
    resultWhileStarting = d.ModalResult();
  });
  EXPECT_TRUE(pressed);
  EXPECT_EQ(resultWhileStarting, ModalResults::Cancel) << "the key preview saw Esc during the wait";
  EXPECT_EQ(next, "Exit");
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"\"z.exe\""}));
  Headless::ExitProcess(0, 0);
}

// The same error as in the test without StayOpen, met at another place: it is raised inside the
// click, so it ends in a message box and the dialog stays usable, where Execute let it out to its
// caller.
TEST_F(XPInstallDialogActionTest, StayOpenReportsAnEmptyGroupsIndexAndStaysOpenWithTheCursorAlone) {
  TXPInstallDlgAction& action = Load("GroupCount=2\nGroup0=Empty\nGroup1=B\nStayOpen=True\n");
  const std::string next = Run(action, [](TXPInstallationDialogForm& d) {
    Headless::Click(*d.GroupFrames[0]->InstallBtn);
    EXPECT_TRUE(d.Modal());
    // Nothing else closes the dialog here, since the failed install left it modal.
    Headless::PressKey(d, VkEscape);
  });
  EXPECT_EQ(next, "Exit");
  // Must be an ASSERT, because the lines below index the first box.
  ASSERT_EQ(Headless::MessageBoxes().size(), 1u) << "the standard report";
  EXPECT_EQ(Headless::MessageBoxes()[0].Text, "List index out of bounds (-1)");
  EXPECT_EQ(Headless::MessageBoxes()[0].Caption, "Demo Menu");
  EXPECT_TRUE(Headless::CursorLog().empty()) << "the lookup fails before the cursor changes";
  EXPECT_TRUE(CommandLines().empty());
}

// Uses the form without an action, to check what the form and its panels do by themselves:
// captions reach panels added earlier and later, and SetGroup replaces a panel's contents.
TEST_F(XPInstallDialogActionTest, ThePanelReportsItselfAndItsIndexOrNothingWithoutAHandler) {
  LoadAll(Groups);
  TInstallerGroup* a = TInstallerGroupRepository::Instance()->FindByName("A");
  TInstallerGroup* b = TInstallerGroupRepository::Instance()->FindByName("B");
  auto form = CreateForm<TXPInstallationDialogForm>(nullptr);
  form->SetInstallButtonCaption("Before");
  form->AddGroup(a);
  // Refers to the frame itself and not to its slot in the list, so it stays good when the second
  // AddGroup makes the list grow.
  TXPInstallationGroupFrame& panel = *form->GroupFrames[0];
  EXPECT_EQ(panel.InstallBtn->Caption(), "Before") << "the caption set before the panel was added";
  form->SetInstallButtonCaption("After");
  form->AddGroup(b);
  EXPECT_EQ(panel.InstallBtn->Caption(), "After") << "a panel added before";
  EXPECT_EQ(form->GroupFrames[1]->InstallBtn->Caption(), "After") << "a panel added after";

  // SetGroup again: only the new group's entries.
  panel.SetGroup(b);
  // The three entries of A must be gone. Adding to them would give five.
  EXPECT_EQ(Headless::Window(*panel.InstallersCbx).Items, (std::vector<std::string>{"Product Z", "Product W"}));
  EXPECT_EQ(panel.Group, b);
  EXPECT_FALSE(panel.IconImage->Visible()) << "B has no icon";

  // Stands in for the dialog as the receiver of a panel's event. It reads the group through the
  // sender, so the record shows which group the panel held at the time of the click.
  struct TRecorder {
    std::vector<std::string> Seen;
    void Install(TXPInstallationGroupFrame* sender, int index) {
      Seen.push_back(sender->Group->Name + " " + std::to_string(index));
    }
  } recorder;
  Headless::OnShowModal = [&](TCustomForm& f) {
    // Without OnInstall, clicks do nothing.
    panel.OnInstall = TGroupInstallEvent();
    // The list still stands at entry 0, so a click that was reported would leave "A 0" at the
    // front of the record.
    Headless::Click(*panel.InstallBtn);
    panel.OnInstall = Bind<&TRecorder::Install>(&recorder);
    // Entry 1 of A is its separator. The panel reports the index as it is and leaves the judgement
    // to the handler.
    Headless::SelectItem(*panel.InstallersCbx, 1);
    Headless::Click(*panel.InstallBtn);
    Headless::Click(*panel.IconImage);
    Headless::CloseBox(f);
  };
  // Puts A back before the form is shown. The callback above runs only inside ShowModal, which is
  // why the record says A and not B.
  panel.SetGroup(a);
  EXPECT_EQ(form->ShowModal(), ModalResults::Cancel);
  EXPECT_EQ(recorder.Seen, (std::vector<std::string>{"A 1", "A 1"})) << "button and icon alike";
}

// The order of the registrations is fixed for the first five kinds; others may follow them. The
// size is asserted first because the range below takes five entries.
TEST_F(XPInstallDialogActionTest, InstallDialogXPRegistersRightAfterInstallDialog) {
  std::vector<std::string> words;
  for (const auto& entry : TPelmoraActionRepository::ActionClasses()) words.push_back(entry.TypeWord);
  ASSERT_GE(words.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 5),
            (std::vector<std::string>{"DetectProgram", "ExecuteProgram", "YesNoQuestion", "InstallDialog",
                                      "InstallDialogXP"}));
  // The type word is found in lower case too, so scripts need not match the registered spelling.
  EXPECT_NE(TPelmoraActionRepository::Instance()->FindActionClass("installdialogxp"), nullptr);
}

// One case for each way an icon can fail, told apart by the reason in the message. A picture that
// fails ends the loading, unlike an empty icon path, which just leaves the icon out.
TEST_F(XPInstallDialogActionTest, AnIconThatCannotBeLoadedEndsLoadingWithAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* path;
    const char* reason;
  } cases[] = {
      {"a folder", [] { Headless::AddFolder("C:\\Medium\\bad.ico"); }, "bad.ico", "it is a folder"},
      {"an empty file", [] { Headless::AddFile("C:\\Medium\\bad.ico", ""); }, "bad.ico", "the file is empty"},
      {"a bitmap named .ico", [] { Headless::AddFile("C:\\Medium\\bad.ico", PictureFiles::Bitmap(32, 32)); }, "bad.ico",
       "it is not an icon file"},
      {"a truncated bitmap",
       [] { Headless::AddFile("C:\\Medium\\bad.bmp", PictureFiles::Bitmap(32, 32).substr(0, 200)); }, "bad.bmp",
       "the file is truncated"},
      {"a missing file", [] {}, "bad.ico", "cannot find"},
  };
  for (const Case& c : cases) {
    Restart();
    // Comes after Restart, which sets up the medium afresh, and before Load, which reads the file.
    c.make();
    try {
      // The extra text opens [InstallerGroupsList] a second time, and G9 joins the groups already
      // listed there. Bad comes after B, so a sound group precedes the failing one in the dialog.
      Load("GroupCount=2\nGroup0=B\nGroup1=Bad\n",
           std::string("[InstallerGroupsList]\nG9=Bad\n[InstallerGroup_Bad]\nName=Bad\nCount=1\nIconFilePath=") +
               c.path + "\n");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const EInvalidGraphic& e) {
      // The message must quote the path as the script writes it, not the full path under the
      // medium's folder.
      EXPECT_NE(e.Message().find(std::string("\"") + c.path + "\""), std::string::npos)
          << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << c.what << ": " << e.Message();
    }
    // A failed load must leave neither the action in the repository nor any of the dialog's
    // windows behind.
    EXPECT_EQ(TPelmoraActionRepository::Instance()->FindByName("Menu"), nullptr) << c.what;
    EXPECT_EQ(Headless::WindowCount(), 0) << c.what << ": every window made is gone again";
  }
}

// The height formula of the first test, taken to its limit. Two panels double each pixel of the
// gap, so 16209 gives 187 + 2 x 16291 = 32769 and skips 32768. The largest gap is refused by its
// key's name, as 82 + 2147483647 no longer fits in a 32-bit int. The most negative one counts as 0
// and gives 187 + 82 = 269.
TEST_F(XPInstallDialogActionTest, HeightsBeyondAnyWindowAreLoadingErrorsAndPanelsCountAgainstTheBudget) {
  struct Case {
    const char* what;
    const char* lines;
    const char* inMessage;  // null: loads
  } cases[] = {
      {"a gap beyond any window", "GroupCount=1\nGroup0=B\nSpaceBetweenGroups=2147483647\n", "SpaceBetweenGroups"},
      // 187 + 2 x (82 + 16208) = 32767.
      {"the tallest window that can be", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=16208\n", nullptr},
      {"one pixel taller", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=16209\n", "32769 pixels"},
      {"the most negative gap is no gap", "GroupCount=1\nGroup0=B\nSpaceBetweenGroups=-2147483648\n", nullptr},
  };
  for (const Case& c : cases) {
    Restart();
    try {
      TXPInstallDlgAction& action = Load(c.lines);
      // Reaching this line means the script loaded, which is right only for the rows without an
      // expected message.
      EXPECT_EQ(c.inMessage, nullptr) << c.what << ": loaded";
      EXPECT_LE(action.XPDialog->ClientHeight(), MaxDialogHeight) << c.what;
    } catch (const EConfigError& e) {
      // Stops the test for an unexpected error, since the search below cannot take a null text.
      ASSERT_NE(c.inMessage, nullptr) << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.inMessage), std::string::npos) << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find("\"Menu\""), std::string::npos) << c.what << ": " << e.Message();
    }
  }
  // The groups hold 7 entries; the action, then two panels of ten
  // controls each with 5 entries.
  Restart();
  Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
  // The first 7 are the entries of all the groups in the script, shown or not: 3 in A, 2 in B and
  // 1 each in Only16 and OnlyFull. The last 5 are the entries of A and B once more, as lines of
  // their panels' lists. The total is 33.
  EXPECT_EQ(TLoadBudget::Spent(), 7 + 1 + 2 * 10 + 5);
}

}  // namespace
