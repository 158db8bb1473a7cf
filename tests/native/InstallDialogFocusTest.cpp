// The keyboard focus of the classic StayOpen menu while an installer
// starts: the buttons are disabled then, and the focus must stay on a
// control that can hold it and come back afterwards; an Esc pressed
// meanwhile leaves the dialog once the start is over.
#include "menus/InstallDialogActions.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/ProcessControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// The pool strings, the groups and the menu action that the tests here share. It ends inside
// [PelmoraAction_Menu], so whatever Load appends, such as "GroupCount=1\nGroup0=A\n", becomes
// further keys of that section; a new section must not be added at the end. Group A has two
// entries, shown as two rows, while Empty has no Count and so no rows.
const char Script[] =
    "[Strings_All]\nCapX=Product X\nCapY=Product Y\nPathX=x.exe\nPathY=y.exe\n"
    "[InstallerGroupsList]\nG1=A\nG2=Empty\n"
    "[InstallerGroup_A]\nName=A\nCount=2\nActionAfter=Exit\n"
    "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=CapY\nInstaller1_ExePath=PathY\n"
    "[InstallerGroup_Empty]\nName=Empty\nActionAfter=Exit\n"
    "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialog\nName=Menu\nStayOpen=True\n"
    "Title=Menu\nCaption=Choose:\nInstallButtonCaption=Install\nExitButtonCaption=Exit\n";

class InstallDialogFocusTest : public SpineTest {
 protected:
  void TearDown() override {
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Headless::ModalErrors().empty()) << Headless::ModalErrors().front();
    SpineTest::TearDown();
  }

  // Every load creates the action anew, so a case has to call this after Restart and not go on
  // using an earlier reference.
  TInstallDlgAction& Load(const std::string& groups) {
    LoadAll(std::string(Script) + groups);
    return *dynamic_cast<TInstallDlgAction*>(TPelmoraActionRepository::Instance()->FindByName("Menu"));
  }

  // The control of the dialog that has the focus, by what it is to the
  // user; "none" when no control has it.
  static std::string FocusOf(TInstallationDialogForm& d) {
    if (Headless::Window(*d.InstallBtn).Focused) return "Install";
    if (Headless::Window(*d.ExitBtn).Focused) return "Exit";
    for (size_t i = 0; i < d.RadioButtons.size(); ++i)
      if (Headless::Window(*d.RadioButtons[i]).Focused) return "row " + std::to_string(i);
    // The form's own window is asked last: "dialog" then means that neither button nor a row has
    // the focus.
    if (Headless::Window(d).Focused) return "dialog";
    return "none";
  }
};

// Each case runs one whole Execute. The modal hook prepares and presses Install; while that press
// is still being handled, the message hook reads the focus and lets the installer become idle; the
// press then returns and the focus is read again. "during" and "after" are these two readings.
TEST_F(InstallDialogFocusTest, TheFocusStaysOnAUsableControlWhileAnInstallerStartsAndComesBack) {
  struct Case {
    const char* what;
    const char* groups;
    // Before Install is pressed.
    void (*prepare)(TInstallationDialogForm& d);
    // How Install is pressed.
    void (*press)(TInstallationDialogForm& d);
    // Done while the installer starts, after the focus was read.
    void (*meanwhile)(TInstallationDialogForm& d);
    const char* during;
    const char* after;
  } cases[] = {
      {"Enter on the focused Install button", "GroupCount=1\nGroup0=A\n",
       [](TInstallationDialogForm& d) { Headless::Focus(*d.InstallBtn); },
       [](TInstallationDialogForm& d) { Headless::PressKey(d, VkReturn); }, nullptr, "row 0", "Install"},
      {"a click on the focused Install button, the second row checked", "GroupCount=1\nGroup0=A\n",
       [](TInstallationDialogForm& d) {
         // The checked row is the one that takes over the focus: "row 1" is expected here, "row 0"
         // where no row was clicked. The focus is set after the click, so that the press still
         // begins on Install.
         Headless::Click(*d.RadioButtons[1]);
         Headless::Focus(*d.InstallBtn);
       },
       [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); }, nullptr, "row 1", "Install"},
      {"a click on Install while Exit has the focus", "GroupCount=1\nGroup0=A\n",
       [](TInstallationDialogForm& d) { Headless::Focus(*d.ExitBtn); },
       [](TInstallationDialogForm& d) { Headless::Click(*d.InstallBtn); }, nullptr, "row 0", "Exit"},
      {"Enter on a focused row presses the default button; the row keeps the focus", "GroupCount=1\nGroup0=A\n",
       [](TInstallationDialogForm& d) { Headless::Focus(*d.RadioButtons[0]); },
       [](TInstallationDialogForm& d) { Headless::PressKey(d, VkReturn); }, nullptr, "row 0", "row 0"},
      {"the user moves the focus meanwhile: it stays where the user put it", "GroupCount=1\nGroup0=A\n",
       [](TInstallationDialogForm& d) { Headless::Focus(*d.InstallBtn); },
       [](TInstallationDialogForm& d) { Headless::PressKey(d, VkReturn); },
       [](TInstallationDialogForm& d) { Headless::Focus(*d.RadioButtons[1]); }, "row 0", "row 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    TInstallDlgAction& action = Load(c.groups);
    // The started process stays busy until MakeProcessIdle, which gives the message hook a moment
    // in which the buttons are disabled.
    Headless::HoldProcesses(true);
    std::string during;
    Headless::OnProcessMessages = [&] {
      // An empty "during" also serves as the flag for running once, as FocusOf never returns an
      // empty string. Passes before the process has started are skipped, since the focus has not
      // moved yet.
      if (during.empty() && !Headless::ProcessStarts().empty()) {
        during = FocusOf(*action.Dialog);
        // This comes after the reading, so "during" shows the dialog's own choice and not the
        // user's move, and before the process turns idle, which ends the start.
        if (c.meanwhile) c.meanwhile(*action.Dialog);
        Headless::MakeProcessIdle(0);
      }
    };
    std::string after;
    std::string next = action.Name;
    // The hook runs inside Execute and looks up action.Dialog only then, when the dialog is there
    // to be used.
    Headless::OnShowModal = [&](TCustomForm&) {
      TInstallationDialogForm& d = *action.Dialog;
      c.prepare(d);
      c.press(d);
      // Read before Esc, which leaves the dialog.
      after = FocusOf(d);
      Headless::PressKey(d, VkEscape);
    };
    action.Execute(next);
    EXPECT_EQ(during, c.during);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(next, "Exit") << "Esc afterwards leaves the dialog";
    // ExitProcess below addresses process 0, so a case without exactly one start stops here.
    ASSERT_EQ(Headless::ProcessStarts().size(), 1u);
    Headless::ExitProcess(0, 0);
    // The hook refers to locals of this pass of the loop and must not outlive them.
    Headless::OnProcessMessages = nullptr;
  }
}

// Unlike the cases above, no key follows the start: the dialog's result is read as soon as the
// press of Enter returns, so only the Esc sent during the start can have set it.
TEST_F(InstallDialogFocusTest, EscPressedWhileAnInstallerStartsLeavesTheDialogOnceItIsReady) {
  TInstallDlgAction& action = Load("GroupCount=1\nGroup0=A\n");
  Headless::HoldProcesses(true);
  bool pressed = false, openAfterEsc = false;
  Headless::OnProcessMessages = [&] {
    if (!pressed && !Headless::ProcessStarts().empty()) {
      // The result of PressKey is both the proof that the key was taken and the guard against
      // sending it twice.
      pressed = Headless::PressKey(*action.Dialog, VkEscape);
      Headless::MakeProcessIdle(0);
    }
  };
  std::string next = action.Name;
  Headless::OnShowModal = [&](TCustomForm&) {
    TInstallationDialogForm& d = *action.Dialog;
    Headless::Focus(*d.InstallBtn);
    Headless::PressKey(d, VkReturn);
    openAfterEsc = d.ModalResult() == ModalResults::None;
  };
  action.Execute(next);
  // openAfterEsc begins as false, so the next expectation says something only together with this
  // one, which shows that the Esc was sent.
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(openAfterEsc) << "the Esc was kept and applied once the installer was ready";
  EXPECT_EQ(next, "Exit");
  EXPECT_EQ(Headless::ProcessStarts().size(), 1u) << "the started installer still started";
  Headless::ExitProcess(0, 0);
}

// Group Empty has nothing to install, so no process is held and no message hook is needed.
// Pressing Install must leave the dialog open with the focus where it was; the Esc that follows
// then gives "Exit".
TEST_F(InstallDialogFocusTest, WithoutRowsTheFocusComesBackToo) {
  TInstallDlgAction& action = Load("GroupCount=1\nGroup0=Empty\n");
  // No row to hold the focus: the dialog holds it while nothing starts.
  std::string after;
  std::string next = action.Name;
  Headless::OnShowModal = [&](TCustomForm&) {
    TInstallationDialogForm& d = *action.Dialog;
    Headless::Focus(*d.InstallBtn);
    Headless::PressKey(d, VkReturn);
    after = FocusOf(d);
    Headless::PressKey(d, VkEscape);
  };
  action.Execute(next);
  EXPECT_EQ(after, "Install");
  EXPECT_EQ(next, "Exit");
}

}  // namespace
