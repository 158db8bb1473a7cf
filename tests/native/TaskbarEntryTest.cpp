// The program's taskbar entry through whole runs: whatever window shows (a
// question, an error report, either menu, a report over a menu), the
// program has exactly one entry, carrying the application's title, and none
// once the window has gone.
#include "platform/Forms.h"
#include "platform/headless/FormControls.h"
#include "tests/native/SpineFixture.h"

namespace {

using Entries = std::vector<std::string>;

class TaskbarEntryTest : public SpineTest {
 protected:
  void SetUp() override {
    SpineTest::SetUp();
    // The program body makes its own application object.
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
  }
};

// A menu of one group of one installer, titled "Taskbar Menu".
std::string MenuIni(const std::string& type) {
  return "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n"
         "[PelmoraAction_Menu]\nType=" +
         type +
         "\nName=Menu\nTitle=T\nHeaderCaption=C\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\n"
         "GroupCount=1\nGroup0=A\n"
         "[InstallerGroupsList]\nG1=A\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nCount=1\nInstaller0_Caption=CapX\nInstaller0_ExePath=x.exe\n"
         "[Strings_All]\nT=Taskbar Menu\nC=Choose:\nI=Install\nX=Exit\nTA=Products\nCapX=Product X\n";
}

TEST_F(TaskbarEntryTest, EachWindowShowsUnderTheProgramsOneEntry) {
  const std::string question =
      "[PelmoraMain]\nFirstAction=Ask\n[PelmoraActionsList]\nA=Ask\n"
      "[PelmoraAction_Ask]\nType=YesNoQuestion\nName=Ask\nQuestion=Q\nTitle=C\nActionIfYes=Exit\nActionIfNo=Exit\n"
      "[Strings_All]\nQ=Install now?\nC=Quellon Setup\n";
  struct Row {
    const char* what;
    std::string ini;  // empty: no script
    bool reportOverMenu;
    // The entries while each window showed, in the order they showed.
    std::vector<Entries> expected;
  } rows[] = {
      // The title is the program's name until a menu sets its own.
      {"a question, under the program's name", question, false, {{"Pelmora"}}},
      {"the report of a missing script", "", false, {{"Pelmora"}}},
      {"the report of an error while loading",
       "[PelmoraMain]\nFirstAction=A\n[PelmoraActionsList]\nA=Bad\n[PelmoraAction_Bad]\nType=TestFailOnLoad\nName="
       "Bad\n",
       false,
       {{"Pelmora"}}},
      {"the classic menu, under its title", MenuIni("InstallDialog"), false, {{"Taskbar Menu"}}},
      {"the XP-style menu, under its title", MenuIni("InstallDialogXP"), false, {{"Taskbar Menu"}}},
      {"an error report over the menu shares the menu's entry",
       MenuIni("InstallDialog"),
       true,
       {{"Taskbar Menu"}, {"Taskbar Menu"}}},
  };
  for (const Row& r : rows) {
    Restart();
    if (!r.ini.empty()) Headless::AddFile("C:\\Medium\\Pelmora.ini", r.ini);
    std::vector<Entries> seen;
    Headless::OnMessageBox = [&](const Headless::MessageBoxCall&) {
      seen.push_back(Headless::TaskbarEntries());
      return MessageBoxResult::No;
    };
    Headless::OnShowModal = [&](TCustomForm& menu) {
      seen.push_back(Headless::TaskbarEntries());
      // As the install handler's error is reported while the menu stays.
      if (r.reportOverMenu) Application->ShowException(EOSError("The installer cannot start"));
      menu.Close();
    };
    PelmoraProgramBody();
    EXPECT_EQ(seen, r.expected) << r.what;
    EXPECT_EQ(Headless::TaskbarEntries(), Entries{}) << r.what << ": no entry once the windows have gone";
  }
}

}  // namespace
