// "InstallDialog" and its classic dialog on the headless platform: the rows
// built while loading, flat indexes, widening, the ways out of the dialog,
// installing with and without StayOpen, and what the configuration may not
// ask for.
#include "engine/LoadLimits.h"
#include "menus/InstallDialogActions.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/ProcessControls.h"
#include "platform/headless/ThreadControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// Groups for most cases: A holds X, a separator and Y; B holds Z and W;
// Empty holds nothing; Dashes holds two separators; One holds one entry.
const char Groups[] =
    "[Strings_All]\nCapX=Product X\nCapY=Product Y\nCapZ=Product Z\nCapW=Product W\nDash=-\n"
    "PathX=x.exe\nPathY=y.exe\nPathZ=z.exe\nPathW=w.exe\nParW=/w\n"
    "Title=Demo Menu\nCaption=Choose a product:\nInstall=&Install\nExitText=E&xit\n"
    "[InstallerGroupsList]\nG1=A\nG2=B\nG3=Empty\nG4=Dashes\nG5=One\n"
    "[InstallerGroup_A]\nName=A\nCount=3\nActionAfter=AfterA\n"
    "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\n"
    "Installer1_Caption=-\n"
    "Installer2_Caption=CapY\nInstaller2_ExePath=PathY\n"
    "[InstallerGroup_B]\nName=B\nCount=2\nActionAfter=AfterB\n"
    "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
    "Installer1_Caption=CapW\nInstaller1_ExePath=PathW\nInstaller1_ExeParams=ParW\n"
    "[InstallerGroup_Empty]\nName=Empty\nActionAfter=AfterEmpty\n"
    "[InstallerGroup_One]\nName=One\nCount=1\nActionAfter=AfterOne\nInstaller0_Caption=CapY\n"
    // A caption name whose text is "-" is a separator as well.
    "[InstallerGroup_Dashes]\nName=Dashes\nCount=2\nActionAfter=AfterDashes\n"
    "Installer0_Caption=-\nInstaller1_Caption=Dash\n";

class InstallDialogActionTest : public SpineTest {
 protected:
  void TearDown() override {
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(Headless::ModalErrors().empty()) << Headless::ModalErrors().front();
    SpineTest::TearDown();
  }

  // Loads the action "Menu" from its section lines, which come before the
  // usual texts and so win over them; extra sections come last and so
  // replace sections of the same name.
  static TInstallDlgAction& Load(const std::string& lines, const std::string& extra = "") {
    // Each line in the first argument must end in a line break, or its last line runs into the
    // next text: "GroupCount=1" would turn into "GroupCount=1Title=Title". It must not open a
    // section either, since the usual texts after it would then land there and not in the action.
    // A caption given here, such as Caption=Long, stands before Caption=Caption and is the first
    // match.
    LoadAll(std::string(Groups) +
            "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\n" + lines +
            "Title=Title\nCaption=Caption\nInstallButtonCaption=Install\nExitButtonCaption=ExitText\n" + extra);
    auto* action = dynamic_cast<TInstallDlgAction*>(TPelmoraActionRepository::Instance()->FindByName("Menu"));
    // The cast gives null both when no action is called "Menu" and when it is of another type. An
    // exception is thrown because this function returns a reference, and the ASSERT macros work
    // only in functions that return void.
    if (!action) throw std::runtime_error("\"InstallDialog\" did not create a TInstallDlgAction");
    return *action;
  }

  // The rows as "index@top", in order.
  static std::vector<std::string> Rows(const TInstallationDialogForm& dialog) {
    // Tag is the flat index over all entries, separators included, while the place in RadioButtons
    // counts only rows. With groups A and B, RadioButtons[2] is Product Z with Tag 3, because A's
    // separator holds index 1. Tests that click a row use the place, those that check
    // SelectedIndex use the tag.
    std::vector<std::string> rows;
    for (const auto& row : dialog.RadioButtons)
      rows.push_back(std::to_string(row->Tag) + "@" + std::to_string(row->Top()));
    return rows;
  }

  // Runs the action with the steps as the user's actions in the dialog.
  static std::string Run(TInstallDlgAction& action, std::function<void(TInstallationDialogForm&)> steps) {
    // The hook stays set after this method returns, so it keeps its own copy of the steps, but
    // only a reference to the action. The next call replaces it.
    Headless::OnShowModal = [&action, steps](TCustomForm&) { steps(*action.Dialog); };
    // Starts as the action's own name, so an Execute that left it alone would return "Menu", which
    // no test expects.
    std::string next = action.Name;
    action.Execute(next);
    return next;
  }

  // The starts add up over several runs of an action, in the order they happened, until Restart
  // empties the list.
  static std::vector<std::string> CommandLines() {
    std::vector<std::string> lines;
    for (const auto& start : Headless::ProcessStarts()) lines.push_back(start.CommandLine);
    return lines;
  }
};

TEST_F(InstallDialogActionTest, TheWorkedExampleOfTwoGroupsWithASeparatorAndAGap) {
  TInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\nSpaceBetweenGroups=10\n");
  const TInstallationDialogForm& dialog = *action.Dialog;
  // X, Y (after the separator's 20 pixels), then 10 pixels, then Z and W.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"0@40", "2@80", "3@110", "4@130"}));
  // The dialog is 88 pixels high without content. Each entry adds 20, whether row or separator,
  // and each gap between groups adds its own size: 88 + 5 * 20 + 10 = 198. The gap is not added
  // after the last group. The buttons always sit 32 above the bottom in these cases, here at 166.
  EXPECT_EQ(dialog.ClientHeight(), 198);
  EXPECT_EQ(dialog.ClientWidth(), 374);
  EXPECT_EQ(dialog.InstallBtn->Top(), 166);
  EXPECT_EQ(dialog.ExitBtn->Top(), 166);
  for (const auto& row : dialog.RadioButtons) {
    EXPECT_EQ(row->Left(), 53);
    EXPECT_EQ(row->Width(), 228);
    EXPECT_EQ(row->Height(), 17);
    EXPECT_EQ(row->Parent(), &dialog) << "one choice across all groups";
  }
  EXPECT_EQ(dialog.RadioButtons[3]->Caption(), "Product W");
  EXPECT_EQ(dialog.GetTitle(), "Demo Menu");
  EXPECT_EQ(dialog.CaptionLbl->Caption(), "Choose a product:");
  EXPECT_EQ(dialog.InstallBtn->Caption(), "&Install");
  EXPECT_EQ(dialog.ExitBtn->Caption(), "E&xit");
  EXPECT_FALSE(dialog.OnInstall) << "no handler without StayOpen";

  TInstallerExe* entry = nullptr;
  TInstallerGroup* group = nullptr;
  // FindInstaller walks the groups and takes off the entries of those it passes: 4 - 3 = 1, the
  // second entry of B.
  ASSERT_TRUE(action.FindInstaller(4, entry, group));
  EXPECT_EQ(entry->Caption, "Product W") << "index 4 passes over A's three entries";
  EXPECT_EQ(group->Name, "B");
  ASSERT_TRUE(action.FindInstaller(1, entry, group));
  EXPECT_EQ(entry->Caption, "-") << "a separator holds its flat index";
  // The five entries have the indexes 0 to 4, so 5 is the first one outside. Both pointers still
  // hold the results of the call before, which shows that a failed lookup sets them to null.
  EXPECT_FALSE(action.FindInstaller(5, entry, group));
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(group, nullptr);
  EXPECT_FALSE(action.FindInstaller(-1, entry, group));
}

TEST_F(InstallDialogActionTest, RowsSpacesAndSizesForEachArrangementOfGroups) {
  // The rows follow from a top of 40 and steps of 20. With Dashes in front, its two separators
  // take 40 and 60, so B's rows stand at 80 and 100 with the tags 2 and 3, and the first selection
  // is 2, not 0. With two empty groups and a gap of 7, the first row is at 40 + 7 + 7 = 54. The
  // name "b" finds nothing although B exists, so group names are matched with their letter case.
  struct Case {
    const char* what;
    const char* lines;
    std::vector<std::string> rows;
    int clientHeight;
    int buttonsTop;
    int selectedOnShow;  // SelectedIndex once ShowModal has begun
  } cases[] = {
      {"three rows, no gap when negative",
       "GroupCount=2\nGroup0=B\nGroup1=One\nSpaceBetweenGroups=-5\n",
       {"0@40", "1@60", "2@80"},
       148,
       116,
       0},
      {"no gap for zero",
       "GroupCount=2\nGroup0=B\nGroup1=A\nSpaceBetweenGroups=0\n",
       {"0@40", "1@60", "2@80", "4@120"},
       188,
       156,
       0},
      // Dashes: "-" and a caption whose text is "-": two spaces, no rows.
      {"a separator first", "GroupCount=1\nGroup0=Dashes\n", {}, 128, 96, 0},
      {"a separator first, then rows", "GroupCount=2\nGroup0=Dashes\nGroup1=B\n", {"2@80", "3@100"}, 168, 136, 2},
      {"no groups", "", {}, 88, 56, 0},
      {"GroupCount of text", "GroupCount=two\nGroup0=A\n", {}, 88, 56, 0},
      {"empty groups still get the gap after them",
       "GroupCount=3\nGroup0=Empty\nGroup1=Empty\nGroup2=B\nSpaceBetweenGroups=7\n",
       {"0@54", "1@74"},
       142,
       110,
       0},
      {"the same group twice", "GroupCount=2\nGroup0=B\nGroup1=B\n", {"0@40", "1@60", "2@80", "3@100"}, 168, 136, 0},
      {"Group keys beyond GroupCount are ignored", "GroupCount=1\nGroup0=B\nGroup1=A\n", {"0@40", "1@60"}, 128, 96, 0},
      {"a name that finds no group is skipped",
       "GroupCount=3\nGroup0=b\nGroup1=Missing\nGroup2=B\n",
       {"0@40", "1@60"},
       128,
       96,
       0},
  };
  for (const Case& c : cases) {
    Restart();
    TInstallDlgAction& action = Load(c.lines);
    TInstallationDialogForm& dialog = *action.Dialog;
    EXPECT_EQ(Rows(dialog), c.rows) << c.what;
    EXPECT_EQ(dialog.ClientHeight(), c.clientHeight) << c.what;
    EXPECT_EQ(dialog.InstallBtn->Top(), c.buttonsTop) << c.what;
    EXPECT_EQ(dialog.ExitBtn->Top(), c.buttonsTop) << c.what;
    // No case expects -1, so a dialog that never showed would fail the check below instead of
    // passing unnoticed.
    int selected = -1;
    EXPECT_EQ(Run(action,
                  [&](TInstallationDialogForm& d) {
                    // Taken while the dialog is showing, since that is when the first row is
                    // selected. If there are no rows the index is 0, and the check of the first
                    // button has to be skipped.
                    selected = d.SelectedIndex;
                    if (!d.RadioButtons.empty())
                      EXPECT_TRUE(Headless::Window(*d.RadioButtons.front()).Checked) << c.what;
                    Headless::PressKey(d, VkEscape);
                  }),
              "Exit")
        << c.what;
    EXPECT_EQ(selected, c.selectedOnShow) << c.what;
  }
}

TEST_F(InstallDialogActionTest, ALongCaptionLineWidensTheDialogAndMovesTheButtons) {
  // The label begins at 53, and 27 pixels stay free to its right. 49 characters end at 53 + 294 =
  // 347, and 347 + 27 is just the normal width of 374. With 50 characters the width must be 380,
  // which is 6 more, and both buttons move right by the same 6.
  struct Case {
    const char* what;
    int characters;  // 6 pixels each in the design font
    int clientWidth;
    int installLeft;
  } cases[] = {
      {"294 pixels end at 347: no change", 49, 374, 159},
      {"300 pixels: the label's right edge plus 27", 50, 53 + 300 + 27, 159 + 6},
      {"a much longer line", 100, 53 + 600 + 27, 159 + 306},
  };
  for (const Case& c : cases) {
    Restart();
    const std::string text(static_cast<size_t>(c.characters), 'w');
    TInstallDlgAction& action =
        Load("GroupCount=1\nGroup0=B\nCaption=Long\n", "[Strings_English]\nLong=" + text + "\n");
    TInstallationDialogForm& dialog = *action.Dialog;
    // A row's text never widens the dialog.
    dialog.RadioButtons[0]->SetCaption(std::string(200, 'r'));
    EXPECT_EQ(dialog.ClientWidth(), 374) << c.what << ": nothing changes before the dialog shows";
    // The second showing proves that the widening is not added up. Moving the buttons by 6 once
    // more would put Install at 171 instead of 165.
    for (int showing = 1; showing <= 2; ++showing) {
      Run(action, [](TInstallationDialogForm& d) { Headless::CloseBox(d); });
      EXPECT_EQ(dialog.ClientWidth(), c.clientWidth) << c.what << ", showing " << showing;
      EXPECT_EQ(dialog.InstallBtn->Left(), c.installLeft) << c.what << ", showing " << showing;
      EXPECT_EQ(dialog.ExitBtn->Left(), c.installLeft + 105) << c.what << ", showing " << showing;
    }
  }
}

TEST_F(InstallDialogActionTest, InstallRunsTheChosenEntryToItsEndAndGoesOnWithItsGroupsActionAfter) {
  // The entry decides both what runs and where the menu goes on: the fourth row is W, which
  // belongs to B, so the next action is AfterB. The path is put in quotes and the parameters
  // follow after a blank. Leaving by any of the ways out gives "Exit" and starts nothing, even
  // when a row has been chosen.
  struct Case {
    const char* what;
    std::function<void(TInstallationDialogForm&)> steps;
    std::string next;
    std::vector<std::string> started;
  } cases[] = {
      {"Install with the first row",
       [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); },
       "AfterA",
       {"\"x.exe\""}},
      {"the fourth row (W of B) and Enter",
       [](TInstallationDialogForm& d) {
         Headless::Click(*d.RadioButtons[3]);
         Headless::PressKey(d, VkReturn);
       },
       "AfterB",
       {"\"w.exe\" /w"}},
      {"Exit", [](TInstallationDialogForm& d) { Headless::Click(*d.ExitBtn); }, "Exit", {}},
      {"Esc", [](TInstallationDialogForm& d) { Headless::PressKey(d, VkEscape); }, "Exit", {}},
      {"the close box", [](TInstallationDialogForm& d) { Headless::CloseBox(d); }, "Exit", {}},
      {"a row chosen, then Exit",
       [](TInstallationDialogForm& d) {
         Headless::Click(*d.RadioButtons[2]);
         Headless::Click(*d.ExitBtn);
       },
       "Exit",
       {}},
  };
  for (const Case& c : cases) {
    Restart();
    TInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
    // Starts as true, so the check also fails if messages were never processed while the installer
    // ran and the hook had no chance to look.
    bool visibleWhileRunning = true;
    Headless::OnProcessMessages = [&] { visibleWhileRunning = action.Dialog->Visible(); };
    EXPECT_EQ(Run(action, c.steps), c.next) << c.what;
    EXPECT_EQ(CommandLines(), c.started) << c.what;
    if (!c.started.empty()) {
      EXPECT_FALSE(visibleWhileRunning) << c.what << ": the dialog is hidden while the installer runs";
      EXPECT_EQ(Headless::OpenProcessHandleCount(), 0) << c.what << ": the installer was waited for";
    }
  }
}

TEST_F(InstallDialogActionTest, EveryShowingSelectsTheFirstRowAgain) {
  TInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
  // The third button is Product Z. Its index is 3 because A's separator takes index 1 without
  // having a button.
  EXPECT_EQ(Run(action,
                [](TInstallationDialogForm& d) {
                  Headless::Click(*d.RadioButtons[2]);
                  EXPECT_EQ(d.SelectedIndex, 3);
                  Headless::Click(*d.InstallBtn);
                }),
            "AfterB");
  std::vector<int> seen;
  Run(action, [&](TInstallationDialogForm& d) {
    seen.push_back(d.SelectedIndex);
    seen.push_back(Headless::Window(*d.RadioButtons[0]).Checked);
    seen.push_back(Headless::Window(*d.RadioButtons[2]).Checked);
    Headless::Click(*d.InstallBtn);
  });
  // These are the selected index, then the state of the first row and of the third. The index and
  // the buttons are checked apart because Install goes by the index while the user sees the
  // buttons.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
  // The second Install was clicked without choosing a row and ran x.exe, so the reset reaches what
  // is started and not only what is shown.
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"\"z.exe\"", "\"x.exe\""}));
}

TEST_F(InstallDialogActionTest, WithoutRowsInstallRunsTheFirstEntryOrNothing) {
  // Only separators: no rows, index 0 is the separator, which has no path.
  TInstallDlgAction& separators = Load("GroupCount=2\nGroup0=Empty\nGroup1=Dashes\n");
  // With no rows the index stays 0. Empty has no entries to count, so 0 falls on the first
  // separator of Dashes. It is run like any other entry: its missing path gives a command line of
  // two quotes, and the run goes on with that group's action.
  EXPECT_EQ(Run(separators, [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); }), "AfterDashes");
  EXPECT_EQ(CommandLines(), std::vector<std::string>{"\"\""});
  Restart();
  TInstallDlgAction& none = Load("GroupCount=1\nGroup0=Empty\n");
  // Here index 0 finds no entry in any group, so there is no group whose following action could be
  // taken, and the result is the same as leaving the dialog.
  EXPECT_EQ(Run(none, [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); }), "Exit")
      << "no entry at all: nothing to run";
  EXPECT_TRUE(CommandLines().empty());
}

TEST_F(InstallDialogActionTest, StayOpenStartsInstallersUnderTheHourglassAndKeepsTheDialogOpen) {
  TInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\nStayOpen=True\n");
  ASSERT_TRUE(action.StayOpen);
  Headless::HoldProcesses(true);
  std::vector<std::string> seen;
  int starts = 0;
  Headless::OnProcessMessages = [&] {
    // While an installer starts, only the two buttons are disabled; once it
    // waits for input the dialog is usable again.
    if (static_cast<int>(Headless::ProcessStarts().size()) > starts) {
      const int index = starts++;
      TInstallationDialogForm& d = *action.Dialog;
      // Clicking a row is used as the test of whether rows still react, and it also selects the
      // second row. The steps therefore choose the fourth row again before they press Enter.
      seen.push_back(std::string("buttons ") + (d.InstallBtn->Enabled() || d.ExitBtn->Enabled() ? "on" : "off") +
                     ", rows " + (Headless::Click(*d.RadioButtons[1]) ? "on" : "off") + ", cursor " +
                     std::to_string(Screen->Cursor()));
      // Tells the waiting handler that the installer is ready for input, which ends its wait
      // although the process is still running.
      Headless::MakeProcessIdle(index);
    }
  };
  const std::string next = Run(action, [&](TInstallationDialogForm& d) {
    Headless::Click(*d.InstallBtn);
    // When Click returns, the handler has already finished. The dialog must be open and both
    // buttons enabled again, or the second installer could not be started from the same showing.
    EXPECT_TRUE(d.Modal()) << "Install leaves the dialog open";
    EXPECT_TRUE(d.InstallBtn->Enabled());
    EXPECT_TRUE(d.ExitBtn->Enabled());
    Headless::Click(*d.RadioButtons[3]);
    Headless::PressKey(d, VkReturn);
    Headless::Click(*d.ExitBtn);
  });
  EXPECT_EQ(next, "Exit") << "leaving a StayOpen dialog always ends the run";
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"\"x.exe\"", "\"w.exe\" /w"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"buttons off, rows on, cursor -11", "buttons off, rows on, cursor -11"}));
  // One pair for each Install: the hourglass, then back to the default cursor before the next
  // start.
  EXPECT_EQ(Headless::CursorLog(), (std::vector<int>{-11, 0, -11, 0}));
  // Both installers outlived the dialog because they were held, so the test ends them itself.
  for (int i = 0; i < 2; ++i) Headless::ExitProcess(i, 0);
}

TEST_F(InstallDialogActionTest, StayOpenInOtherLetterCasesOrValuesIsOff) {
  // Only the exact spelling "True" turns the option on. Unlike the names of keys and sections,
  // this value is compared with its letter case, and anything else counts as off without an error.
  for (const char* value : {"true", "TRUE", "tRUE", "1", "yes", "False", ""}) {
    Restart();
    TInstallDlgAction& action = Load(std::string("GroupCount=1\nGroup0=B\nStayOpen=") + value + "\n");
    EXPECT_FALSE(action.StayOpen) << value;
    EXPECT_FALSE(action.Dialog->OnInstall) << value;
  }
}

TEST_F(InstallDialogActionTest, TheHandlersErrorIsReportedWithTheButtonsEnabledAndTheDialogOpen) {
  TInstallDlgAction& action = Load("GroupCount=1\nGroup0=B\nStayOpen=True\n");
  std::vector<std::string> seen;
  const std::string next = Run(action, [&](TInstallationDialogForm& d) {
    // Makes the start fail inside the handler before any process exists, which is why no command
    // line is recorded at the end. It is switched back right after the click, so that only this
    // one attempt is affected.
    Headless::SetThreadCreationFails(true);
    Headless::Click(*d.InstallBtn);
    Headless::SetThreadCreationFails(false);
    seen.push_back(std::string("open ") + (d.Modal() ? "yes" : "no"));
    seen.push_back(std::string("buttons ") + (d.InstallBtn->Enabled() && d.ExitBtn->Enabled() ? "on" : "off"));
    Headless::PressKey(d, VkEscape);
  });
  EXPECT_EQ(next, "Exit");
  EXPECT_EQ(seen, (std::vector<std::string>{"open yes", "buttons on"}));
  // Must stop the test on failure, because the next checks read the first message box.
  ASSERT_EQ(Headless::MessageBoxes().size(), 1u) << "the standard report";
  EXPECT_EQ(Headless::MessageBoxes()[0].Caption, "Demo Menu") << "the application's title is the dialog's";
  EXPECT_FALSE(Headless::MessageBoxes()[0].Text.empty());
  EXPECT_EQ(Headless::CursorLog(), (std::vector<int>{-11, 0})) << "the default cursor also after the error";
  EXPECT_TRUE(CommandLines().empty());
}

TEST_F(InstallDialogActionTest, StayOpenWithNothingToRunDoesNothingAndTheCloseBoxWaitsForTheHandler) {
  TInstallDlgAction& empty = Load("GroupCount=1\nGroup0=Empty\nStayOpen=True\n");
  EXPECT_EQ(Run(empty,
                [](TInstallationDialogForm& d) {
                  Headless::Click(*d.InstallBtn);
                  EXPECT_TRUE(d.Modal());
                  Headless::Click(*d.ExitBtn);
                }),
            "Exit");
  EXPECT_TRUE(Headless::CursorLog().empty()) << "no entry: not even the hourglass";
  EXPECT_TRUE(Headless::MessageBoxes().empty());

  Restart();
  TInstallDlgAction& action = Load("GroupCount=1\nGroup0=B\nStayOpen=True\n");
  Headless::HoldProcesses(true);
  bool closed = false;
  Headless::OnProcessMessages = [&] {
    // Waits until the installer has been started, so the close box is used while the handler is
    // still running. The flag makes this happen once, although messages are processed repeatedly.
    if (!closed && Headless::ProcessStarts().size() == 1) {
      // The close box works while the buttons are disabled; the dialog
      // ends once the handler has returned.
      closed = Headless::CloseBox(*action.Dialog);
      Headless::MakeProcessIdle(0);
    }
  };
  // The steps never leave the dialog themselves. The showing ends only because of the close box
  // used in the hook, and the result is "Exit" although an installer was started.
  EXPECT_EQ(Run(action, [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); }), "Exit");
  EXPECT_TRUE(closed);
  Headless::ExitProcess(0, 0);
}

TEST_F(InstallDialogActionTest, SizesAndCountsThatCannotBeAWindowAreLoadingErrorsNamingTheKey) {
  // Two groups of two rows need 88 + 4 * 20 = 168 pixels. A gap of 32599 makes 32767, which still
  // loads, and 32600 makes 32768, which does not. A gap counts only where it is used, so with a
  // single group even 2147483647 loads. In the last case the extra section replaces the usual
  // group list, and its 10000 entries give 88 + 200000 = 200088 pixels.
  struct Case {
    const char* what;
    const char* lines;
    const char* extra;
    const char* inMessage;  // null: loads
  } cases[] = {
      {"GroupCount above the limit", "GroupCount=10001\n", "", "GroupCount of 10001"},
      {"GroupCount of 2147483647", "GroupCount=2147483647\n", "", "GroupCount of 2147483647"},
      {"GroupCount at the limit loads", "GroupCount=10000\n", "", nullptr},
      {"a gap beyond any window", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=2147483647\n", "",
       "SpaceBetweenGroups"},
      {"a gap that is never used", "GroupCount=1\nGroup0=B\nSpaceBetweenGroups=2147483647\n", "", nullptr},
      {"the most negative gap is no gap", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=-2147483648\n", "",
       nullptr},
      {"the tallest window that can be", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=32599\n", "", nullptr},
      {"one pixel taller", "GroupCount=2\nGroup0=B\nGroup1=B\nSpaceBetweenGroups=32600\n", "", "32768 pixels"},
      // 10000 separators of 20 pixels: 200088 pixels.
      {"a group too long for a window", "GroupCount=1\nGroup0=Long\n",
       "[InstallerGroupsList]\nG9=Long\n[InstallerGroup_Long]\nName=Long\nCount=10000\n", "200088 pixels"},
  };
  for (const Case& c : cases) {
    Restart();
    try {
      TInstallDlgAction& action = Load(c.lines, c.extra);
      // Reached only when loading succeeded, so a row that names an expected message fails here.
      EXPECT_EQ(c.inMessage, nullptr) << c.what << ": loaded";
      EXPECT_LE(action.Dialog->ClientHeight(), MaxDialogHeight) << c.what;
    } catch (const EConfigError& e) {
      // Must stop the test on failure, since the search below can't be given a null pointer.
      ASSERT_NE(c.inMessage, nullptr) << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.inMessage), std::string::npos) << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find("\"Menu\""), std::string::npos) << c.what << ": names the action: " << e.Message();
      // An action that failed to load must not be left in the repository, where another action
      // could still find it by name.
      EXPECT_EQ(TPelmoraActionRepository::Instance()->FindByName("Menu"), nullptr) << c.what;
    }
  }
}

TEST_F(InstallDialogActionTest, TheMenusRowsCountAgainstWhatLoadingMayCreate) {
  const std::string menu = "GroupCount=2\nGroup0=A\nGroup1=B\n";
  Load(menu);
  // The fixture's groups hold 8 entries, then the action, then the menu's
  // 4 rows (a separator makes no row).
  EXPECT_EQ(TLoadBudget::Spent(), 8 + 1 + 4);

  // Room for the action and three rows only.
  Restart();
  // The steps of loading are done by hand here, because the budget has to be changed after the
  // groups are loaded and before the actions are.
  TMemIniFile ini(std::string(Groups) +
                  "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\n" + menu);
  TStringPool::Instance()->LoadFromIni(ini);
  TInstallerGroupRepository::Instance()->LoadFromIni(ini);
  // Drops what the groups have already spent, so the limit set on the next line doesn't depend on
  // the number of entries in the fixture. Four items are left: the action takes one, three rows
  // take the rest, and the fourth row is one too many.
  TLoadBudget::Reset();
  TLoadBudget::Spend(MaxLoadedItems - 4, "the test", "budget");
  try {
    TPelmoraActionRepository::Instance()->LoadFromIni(ini);
    FAIL() << "expected EConfigError";
  } catch (const EConfigError& e) {
    EXPECT_NE(e.Message().find("the menu of action \"Menu\""), std::string::npos) << e.Message();
  }
  EXPECT_EQ(Headless::WindowCount(), 0) << "nothing of the dialog is left";
}

TEST_F(InstallDialogActionTest, AWindowTheSystemRefusesIsAnErrorOfTheFirstShowingNamingIt) {
  // The loading builds the menu without a window; the showing makes them,
  // the form's first, then its controls in tab order.
  Headless::SetWindowLimit(3 + 2);  // the form, its two buttons and two rows
  TInstallDlgAction& action = Load("GroupCount=2\nGroup0=A\nGroup1=B\n");
  try {
    // The steps should never run, since the error comes before the dialog is up. If they do, the
    // failure is recorded here.
    Run(action, [](TInstallationDialogForm&) { ADD_FAILURE() << "the menu showed"; });
    FAIL() << "expected EOSError";
  } catch (const EOSError& e) {
    EXPECT_NE(e.Message().find("radio button \"Product Z\" of InstallationDialogForm"), std::string::npos)
        << e.Message();
  }
  EXPECT_FALSE(action.Dialog->Modal()) << "the showing has ended";
}

TEST_F(InstallDialogActionTest, InstallDialogRegistersAfterTheThreeSimpleKinds) {
  std::vector<std::string> words;
  for (const auto& entry : TPelmoraActionRepository::ActionClasses()) words.push_back(entry.TypeWord);
  // Keeps the range of the first four words below within the list. Further kinds may follow, and
  // only the order of these four is fixed.
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 4),
            (std::vector<std::string>{"DetectProgram", "ExecuteProgram", "YesNoQuestion", "InstallDialog"}));
  // The type word is found in lower case too, unlike the value of StayOpen.
  EXPECT_NE(TPelmoraActionRepository::Instance()->FindActionClass("installdialog"), nullptr);
}

}  // namespace
