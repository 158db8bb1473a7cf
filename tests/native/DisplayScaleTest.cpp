// Both menus on a display of another resolution, headless: the windows are
// made at the display's scale at the first showing, the rows and panels
// added at run time as much as the design's controls, while every layout
// number the menus work with stays in 96-dpi units.
#include "menus/InstallDialogActions.h"
#include "platform/headless/FormControls.h"
#include "tests/native/SpineFixture.h"

namespace {

const char Script[] =
    "[Strings_All]\nT=Menu\nC=Choose:\nI=&Install\nX=E&xit\nCapX=Product X\nCapY=Product Y\n"
    "[InstallerGroupsList]\nG1=A\n"
    "[InstallerGroup_A]\nName=A\nTitle=C\nCount=2\nInstaller0_Caption=CapX\nInstaller1_Caption=CapY\n"
    "[PelmoraActionsList]\nA1=Classic\nA2=XP\n"
    "[PelmoraAction_Classic]\nType=InstallDialog\nName=Classic\nTitle=T\nCaption=C\n"
    "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=1\nGroup0=A\n"
    "[PelmoraAction_XP]\nType=InstallDialogXP\nName=XP\nTitle=T\nHeaderCaption=T\nCaption=C\n"
    "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=1\nGroup0=A\n";

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

class DisplayScaleTest : public SpineTest {};

TEST_F(DisplayScaleTest, TheMenusWindowsAreTheirLayoutsAtTheDisplaysScale) {
  struct Case {
    int pixelsPerInch;
    // Classic: the client area, the second row and Install, as windows.
    const char* classicClient;
    const char* secondRow;
    const char* classicInstall;
    // XP-style: the client area, the panel and its Install button.
    const char* xpClient;
    const char* panel;
    const char* panelInstall;
  } cases[] = {
      {96, "374x128", "53,60 228x17", "159,96 100x23", "571x272", "44,142 483x82", "259,44 112x21"},
      {120, "468x160", "66,75 285x21", "199,120 125x29", "714x340", "55,178 604x102", "324,55 140x26"},
      // Edges are scaled: 159..259 becomes 238.5..388.5, rounded 239..389.
      {144, "561x192", "80,90 342x26", "239,144 150x35", "857x408", "66,213 725x123", "389,66 168x32"},
      {192, "748x256", "106,120 456x34", "318,192 200x46", "1142x544", "88,284 966x164", "518,88 224x42"},
  };
  for (const Case& c : cases) {
    Restart();
    Headless::SetDisplayPixelsPerInch(c.pixelsPerInch);
    LoadAll(Script);
    std::string seen[6];
    Headless::OnShowModal = [&seen](TCustomForm& form) {
      if (auto* classic = dynamic_cast<TInstallationDialogForm*>(&form)) {
        const Headless::TPeerState window = Headless::Window(form);
        seen[0] = std::to_string(window.Client.Width) + "x" + std::to_string(window.Client.Height);
        seen[1] = RectText(Headless::Window(*classic->RadioButtons[1]).Bounds);
        seen[2] = RectText(Headless::Window(*classic->InstallBtn).Bounds);
        EXPECT_EQ(RectText(classic->RadioButtons[1]->BoundsRect()), "53,60 228x17") << "the row keeps its units";
      } else if (auto* xp = dynamic_cast<TXPInstallationDialogForm*>(&form)) {
        const Headless::TPeerState window = Headless::Window(form);
        seen[3] = std::to_string(window.Client.Width) + "x" + std::to_string(window.Client.Height);
        seen[4] = RectText(Headless::Window(*xp->GroupFrames[0]).Bounds);
        seen[5] = RectText(Headless::Window(*xp->GroupFrames[0]->InstallBtn).Bounds);
      }
      form.SetModalResult(ModalResults::Cancel);
    };
    for (const char* name : {"Classic", "XP"}) {
      std::string next = name;
      TPelmoraActionRepository::Instance()->FindByName(name)->Execute(next);
    }
    const std::string what = std::to_string(c.pixelsPerInch) + " dpi";
    EXPECT_EQ(seen[0], c.classicClient) << what;
    EXPECT_EQ(seen[1], c.secondRow) << what;
    EXPECT_EQ(seen[2], c.classicInstall) << what;
    EXPECT_EQ(seen[3], c.xpClient) << what;
    EXPECT_EQ(seen[4], c.panel) << what;
    EXPECT_EQ(seen[5], c.panelInstall) << what;
  }
}

}  // namespace
