// Both menus under a high-contrast theme, on the headless platform. The
// XP-style menu then paints with the system's colours alone (which the
// theme sets), loads and draws none of its bitmaps and gives its texts the
// theme's text and link colours, at every depth; in the normal theme its
// own looks stay. The classic menu uses the system's colours in both.
#include <sstream>

#include "menus/InstallDialogActions.h"
#include "platform/headless/DisplayControls.h"
#include "platform/headless/FormControls.h"
#include "tests/native/SpineFixture.h"
#include "tests/shared/PictureFiles.h"

namespace {

// Loads two menus from one script and checks what they paint under a normal and a high-contrast
// theme. The menu tests set the theme first, call Restart, add the icon files and only then load,
// so that the menus are built under that theme. Headless::Paint gives the painting as lines of
// text; UsedBy filters out system colours and one permitted picture, so whatever remains is the
// menu's own. Group A has icons here and group B has none, which is why B's panel is permitted no
// picture.
const char Script[] =
    "[Strings_All]\nCapX=Product X\nCapZ=Product Z\nPathX=x.exe\nPathZ=z.exe\nTitleA=Products\nTitleB=Documents\n"
    "[InstallerGroupsList]\nG1=A\nG2=B\n"
    "[InstallerGroup_A]\nName=A\nCount=1\nTitle=TitleA\nIconFilePath=icons\\a.ico\nIcon16FilePath=icons\\a16.ico\n"
    "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\n"
    "[InstallerGroup_B]\nName=B\nCount=1\nTitle=TitleB\nInstaller0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
    "[PelmoraActionsList]\nA=Menu\nB=Classic\n[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nGroupCount=2\n"
    "Group0=A\nGroup1=B\nTitle=Menu\nHeaderCaption=Welcome\nCaption=Choose:\nInstallButtonCaption=Install\n"
    "ExitButtonCaption=Exit\n"
    "[PelmoraAction_Classic]\nType=InstallDialog\nName=Classic\nGroupCount=2\nGroup0=A\nGroup1=B\nTitle=Menu\n"
    "Caption=Choose:\nInstallButtonCaption=Install\nExitButtonCaption=Exit\n";

// A system colour is written with 8000 in front, such as 8000000F for clBtnFace; 00ABCDEF is not
// one. The length is checked because a shorter word could begin the same way.
bool IsSystemColor(const std::string& hex) { return hex.size() == 8 && hex.compare(0, 4, "8000") == 0; }

// What a painting used: its colours that are not the system's, and its
// pictures other than the one allowed.
struct Used {
  std::vector<std::string> OwnColors, Pictures;
};
Used UsedBy(const std::vector<std::string>& painting, const std::string& allowedPicture = "") {
  Used used;
  for (const std::string& line : painting) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "draw") {
      // Compares only the beginning of the line, so "10,10,42,42" permits a picture of whatever
      // size in that place. An empty allowedPicture would leave just "draw " to compare, which
      // fits every such line, so it is ruled out separately and permits none.
      if (line.compare(0, allowedPicture.size() + 5, "draw " + allowedPicture) != 0 || allowedPicture.empty())
        used.Pictures.push_back(line);
      continue;
    }
    // Positions contain commas and so are passed over; only words of eight capital hexadecimal
    // digits count. A line with two such colours, one for pen and one for brush, is recorded
    // twice.
    while (words >> word)
      if (word.size() == 8 && word.find_first_not_of("0123456789ABCDEF") == std::string::npos && !IsSystemColor(word))
        used.OwnColors.push_back(line);
  }
  return used;
}

class HighContrastTest : public SpineTest {
 protected:
  void SetUp() override {
    SpineTest::SetUp();
    AddFiles();
  }
  void TearDown() override {
    Headless::ResetDisplay();
    SpineTest::TearDown();
  }
  static void AddFiles() {
    Headless::SetCurrentDirValue("C:\\Medium");
    // The two files differ in size, so the picture's width tells which of them a depth has chosen.
    Headless::AddFile("C:\\Medium\\icons\\a.ico", PictureFiles::Icon(32, 8));
    Headless::AddFile("C:\\Medium\\icons\\a16.ico", PictureFiles::Icon(16, 4));
  }
  static TXPInstallationDialogForm& Load() {
    LoadAll(Script);
    // Casting to a reference throws std::bad_cast if the action has another type, where a pointer
    // would be null and fail later.
    return *dynamic_cast<TXPInstallDlgAction&>(*TPelmoraActionRepository::Instance()->FindByName("Menu")).XPDialog;
  }
};

TEST_F(HighContrastTest, TheThemeChoosesTheSystemsColoursAtEveryDepth) {
  struct Case {
    int bitsPerPixel;
    bool highContrast;
    int iconSize;
  } cases[] = {{32, true, 32}, {8, true, 32}, {4, true, 16}, {32, false, 32}, {4, false, 16}};
  for (const Case& c : cases) {
    std::ostringstream what;
    what << c.bitsPerPixel << " bits per pixel, " << (c.highContrast ? "high contrast" : "normal contrast");
    SCOPED_TRACE(what.str());
    Headless::THeadlessDisplay display(c.bitsPerPixel);
    Headless::SetHighContrast(c.highContrast);
    Restart();
    AddFiles();
    TXPInstallationDialogForm& d = Load();
    // Both panels are indexed below, so a missing one has to stop the test here.
    ASSERT_EQ(d.GroupFrames.size(), 2u);
    TXPInstallationGroupFrame& a = *d.GroupFrames[0];
    // The icon is the group's own picture, in every theme.
    const std::string icon = "17,17,65,65 " + std::to_string(c.iconSize) + "x" + std::to_string(c.iconSize);
    const Used form = UsedBy(Headless::Paint(d));
    // Here the icon is permitted with its place and size: at 4 bits a 32x32 picture at 17,17,65,65
    // would count as a bitmap.
    const Used panelA = UsedBy(Headless::Paint(a), icon);
    const Used panelB = UsedBy(Headless::Paint(*d.GroupFrames[1]));
    const Used exitLink = UsedBy(Headless::Paint(*d.ExitBtnPanel));
    // In the normal theme one colour or picture of its own is enough for the form. The checks
    // after continue hold under high contrast alone.
    if (!c.highContrast) {
      // The normal theme keeps the menu's own blue and its bitmaps.
      EXPECT_FALSE(form.OwnColors.empty() && form.Pictures.empty());
      EXPECT_FALSE(panelA.Pictures.empty()) << "the panel's background bitmap";
      continue;
    }
    for (const Used* used : {&form, &panelA, &panelB, &exitLink}) {
      EXPECT_EQ(used->OwnColors, std::vector<std::string>()) << "only system colours";
      EXPECT_EQ(used->Pictures, std::vector<std::string>()) << "no bitmap";
    }
    // A painting without bitmaps could also come from hidden images, so the pictures themselves
    // must be empty.
    for (const TImage* image : {d.FormBackground, d.TopBackground, d.GradientLineBmp, d.ExitBtnPanelBackground})
      EXPECT_TRUE(image->Picture().Empty()) << image->Name << " is not even loaded";
    EXPECT_TRUE(a.FrameBackground->Picture().Empty());
    EXPECT_EQ(a.IconImage->Picture().Size().Width, c.iconSize) << "the depth still chooses the icon";
    EXPECT_TRUE(d.LineLowRes->Visible()) << "the line under the header, in the text's colour";
    EXPECT_EQ(d.LineLowRes->BrushColor(), clWindowText);
    EXPECT_EQ(d.Color(), clWindow);
    EXPECT_EQ(d.HeaderCaptionLbl->Font().Color, clWindowText);
    EXPECT_EQ(d.CaptionLbl->Font().Color, clWindowText);
    EXPECT_EQ(d.ExitBtn->Font().Color, clHotLight) << "the exit link in the theme's link colour";
    EXPECT_TRUE(d.ExitBtn->Font().Style & fsUnderline) << "and underlined";
    for (const auto& panel : d.GroupFrames) {
      EXPECT_EQ(panel->Color(), clBtnFace);
      EXPECT_EQ(panel->TitleLbl->Font().Color, clBtnText);
      for (TShape* line : {panel->Line01, panel->Line02, panel->Line03, panel->Line04})
        EXPECT_EQ(line->PenColor(), clBtnText) << line->Name;
    }
  }
}

TEST_F(HighContrastTest, TheClassicMenuDrawsWithTheSystemsColoursInEveryTheme) {
  for (bool on : {false, true}) {
    Headless::SetHighContrast(on);
    Restart();
    AddFiles();
    LoadAll(Script);
    TInstallationDialogForm& d =
        *dynamic_cast<TInstallDlgAction&>(*TPelmoraActionRepository::Instance()->FindByName("Classic")).Dialog;
    // The application's icon is its own picture; nothing else is.
    const Used used = UsedBy(Headless::Paint(d), "10,10,42,42");
    EXPECT_EQ(used.OwnColors, std::vector<std::string>()) << on;
    EXPECT_EQ(used.Pictures, std::vector<std::string>()) << on;
    EXPECT_EQ(d.CaptionLbl->Font().Color, clWindowText) << on;
  }
}

TEST_F(HighContrastTest, TheThemeIsReadAnewWithTheDepth) {
  // Going back to true shows that the answer is not kept from an earlier reading.
  for (bool on : {true, false, true}) {
    Headless::SetHighContrast(on);
    EXPECT_EQ(ReadDisplayColors().HighContrast, on);
  }
  // The loop's last round left high contrast on, which the next line relies on.
  Headless::SetDisplayReadFails(true);
  EXPECT_TRUE(ReadDisplayColors().HighContrast) << "a depth that cannot be read leaves the theme's answer alone";
}

}  // namespace
