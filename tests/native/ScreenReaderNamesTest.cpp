// What both installation menus tell a screen reader beyond the system's own
// answer (a window's text): the texts without windows as the dialog's
// description, the XP-style panels' lists and buttons named after their
// groups, the exit link as a link that clicks Exit.
#include "menus/InstallDialogActions.h"
#include "platform/headless/FormControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// One script builds a classic and an XP-style menu, and the tests ask each form, through
// DescribeForScreenReader, about its controls and about itself. Told flattens an answer into one
// string that a table row can compare. The script has to be loaded before an action is looked up,
// because the dialogs are reached through the loaded actions. The last test needs no script and
// checks how a caption loses its ampersands.
const char Script[] =
    "[Strings_All]\nCapX=Product X\nCapZ=Product Z\nPathX=x.exe\nPathZ=z.exe\nTitleA=Products\nTitleB=Documents\n"
    "T=Menu\nH=Welcome\nC=Choose a product:\nI=&Install\nX=E&xit\n"
    "[InstallerGroupsList]\nG1=A\nG2=B\nG3=Untitled\n"
    "[InstallerGroup_A]\nName=A\nCount=1\nTitle=TitleA\nInstaller0_Caption=CapX\nInstaller0_ExePath=PathX\n"
    "[InstallerGroup_B]\nName=B\nCount=1\nTitle=TitleB\nInstaller0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
    "[InstallerGroup_Untitled]\nName=Untitled\nCount=1\nInstaller0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
    "[PelmoraActionsList]\nA=Classic\nB=XP\n"
    "[PelmoraAction_Classic]\nType=InstallDialog\nName=Classic\nGroupCount=1\nGroup0=A\n"
    "Title=T\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\n"
    "[PelmoraAction_XP]\nType=InstallDialogXP\nName=XP\nGroupCount=3\nGroup0=A\nGroup1=B\nGroup2=Untitled\n"
    "Title=T\nHeaderCaption=H\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\n";

// What the form tells of the control: "-" for the system's answer, else
// "name|description|role".
std::string Told(const TCustomForm& form, const TWinControl& control) {
  TAccessibleInfo info;
  if (!form.DescribeForScreenReader(control, info)) return "-";
  // The bars stay even when a part is empty: "Products||standard" is a name without a description,
  // "|Welcome|standard" a description without a name.
  return info.Name + "|" + info.Description + "|" + (info.Role == TAccessibleRole::Link ? "link" : "standard");
}

class ScreenReaderNamesTest : public SpineTest {
 protected:
  // The name must be one that the loaded script defines. Casting to a reference throws
  // std::bad_cast when the action is of another kind, so a mismatch ends the test at once.
  template <class A>
  static A& Action(const char* name) {
    return dynamic_cast<A&>(*TPelmoraActionRepository::Instance()->FindByName(name));
  }
};

TEST_F(ScreenReaderNamesTest, EachControlIsToldByWhatItIsToTheUser) {
  LoadAll(Script);
  TInstallationDialogForm& classic = *Action<TInstallDlgAction>("Classic").Dialog;
  TXPInstallationDialogForm& xp = *Action<TXPInstallDlgAction>("XP").XPDialog;
  ASSERT_EQ(xp.GroupFrames.size(), 3u);
  // The frames follow Group0 to Group2 of the action: A is titled Products, B is titled Documents,
  // and Untitled has no Title line.
  const TXPInstallationGroupFrame &a = *xp.GroupFrames[0], &b = *xp.GroupFrames[1], &untitled = *xp.GroupFrames[2];
  // In the expected texts \xE2\x80\x93 is an en dash in UTF-8. The blank after it also ends the
  // hex escape, which would otherwise take in a following digit or letter from A to F.
  const struct {
    const char* what;
    const TCustomForm& form;
    const TWinControl& control;
    std::string told;
  } cases[] = {
      {"the classic dialog: its caption line", classic, classic, "|Choose a product:|standard"},
      {"a classic row: its own text", classic, *classic.RadioButtons[0], "-"},
      {"classic Install: its own text", classic, *classic.InstallBtn, "-"},
      {"the XP-style dialog: header and caption", xp, xp, "|Welcome\nChoose a product:|standard"},
      {"a panel: its group", xp, a, "Products||standard"},
      {"a panel's list: its group, not its entry", xp, *a.InstallersCbx, "Products||standard"},
      {"a panel's button: its text and its group", xp, *a.InstallBtn, "Install \xE2\x80\x93 Products||standard"},
      {"the second panel's button", xp, *b.InstallBtn, "Install \xE2\x80\x93 Documents||standard"},
      {"a group without a title: the system's answer", xp, *untitled.InstallBtn, "-"},
      {"the exit link", xp, *xp.ExitBtnPanel, "Exit||link"},
  };
  for (const auto& c : cases) EXPECT_EQ(Told(c.form, c.control), c.told) << c.what;

  TAccessibleInfo link;
  ASSERT_TRUE(xp.DescribeForScreenReader(*xp.ExitBtnPanel, link));
  EXPECT_EQ(link.Target, xp.ExitBtn) << "the link's default action clicks the exit link";
}

TEST_F(ScreenReaderNamesTest, TheAnswerFollowsTheTextsAsTheyAreNow) {
  LoadAll(Script);
  TXPInstallationDialogForm& xp = *Action<TXPInstallDlgAction>("XP").XPDialog;
  // The captions change after the load, so an answer stored when the dialog was built would fail
  // here.
  xp.SetInstallButtonCaption("&Setup");
  xp.SetCaption("");
  EXPECT_EQ(Told(xp, *xp.GroupFrames[0]->InstallBtn), "Setup \xE2\x80\x93 Products||standard");
  EXPECT_EQ(Told(xp, xp), "|Welcome|standard") << "an empty text is left out";
  // With both texts empty nothing is left to describe, and the form leaves the answer to the
  // system instead of giving an empty description.
  xp.SetHeaderCaption("");
  EXPECT_EQ(Told(xp, xp), "-");
}

TEST(WithoutAccelerators, DropsTheMarksAsTheSystemDoes) {
  // A single mark goes, a doubled one becomes one, and a mark with nothing after it stays.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"&Install", "Install"}, {"E&xit", "Exit"}, {"Fish && Chips", "Fish & Chips"}, {"End&", "End&"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(WithoutAccelerators(c.text), c.shown) << c.text;
}

}  // namespace
