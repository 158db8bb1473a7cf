// "DetectProgram" against the headless registry and file system: the root
// key names, the key path, the three access masks, the string read and the
// folder test, the registry view, each failure leading to ActionIfNotExists.
#include <functional>

#include "actions/DetectProgramActions.h"
#include "platform/Registry.h"
#include "platform/headless/RegistryControls.h"
#include "tests/native/SpineFixture.h"

namespace {

using namespace Platform;

// Runs detection actions against a registry and folder tree held in memory. Load builds the
// configuration text around one action and returns the created object; Run executes it and returns
// the name it chose as the next action. The tests then compare that name with the expected one
// and, where it matters, look at the recorded registry opens. In the table tests a row begins with
// Restart, then prepares the registry and folders if it needs them, and loads and runs last, so
// the opens it inspects are its own.
const char ProductKey[] = "Software\\Quellon\\Product";

// Holds the two helpers shared by the tests and a check, made as a test ends, that the action
// closed the keys it opened.
class DetectProgramActionTest : public SpineTest {
 protected:
  // The count is taken before the base class tears down, so it shows the state the test left
  // behind, whatever the base does with it.
  void TearDown() override {
    EXPECT_EQ(Headless::OpenRegistryKeyCount(), 0) << "a registry key was left open";
    SpineTest::TearDown();
  }
  // Loads one detection action from the lines of its section.
  static TDetectProgramAction& Load(const std::string& lines) {
    // The caller's lines land in [PelmoraAction_Detect], after the two fixed answers. They may
    // also open further sections, as the string pool test does with [Strings_All].
    LoadAll(
        "[PelmoraActionsList]\nA=Detect\n[PelmoraAction_Detect]\nType=DetectProgram\nName=Detect\n"
        "ActionIfExists=Yes\nActionIfNotExists=No\n" +
        lines);
    // One check covers two failures: a lookup that found nothing and an action of another type
    // both come out of dynamic_cast as null.
    auto* action = dynamic_cast<TDetectProgramAction*>(TPelmoraActionRepository::Instance()->FindByName("Detect"));
    // An exception is used because the ASSERT macros need a function returning void, and this one
    // returns a reference.
    if (!action) throw std::runtime_error("\"DetectProgram\" did not create a TDetectProgramAction");
    return *action;
  }
  // The name starts as the action's own, so an Execute that left it alone would return "Detect",
  // which no test expects.
  static std::string Run(TPelmoraAction& action) {
    std::string next = action.Name;
    action.Execute(next);
    return next;
  }
};

// Two things are checked for a row: the root stored in the action when it is loaded, and the root
// that reaches the registry when it runs. Rows that match no name exactly must end at
// HKeyLocalMachine.
TEST_F(DetectProgramActionTest, RootKeyNamesAreMatchedExactlyElseLocalMachine) {
  struct Case {
    const char* what;
    const char* line;  // the "RootKey" line, or none
    uint32_t expected;
  };
  const Case cases[] = {
      {"classes root", "RootKey=HKEY_CLASSES_ROOT", HKeyClassesRoot},
      {"current config", "RootKey=HKEY_CURRENT_CONFIG", HKeyCurrentConfig},
      {"current user", "RootKey=HKEY_CURRENT_USER", HKeyCurrentUser},
      {"local machine", "RootKey=HKEY_LOCAL_MACHINE", HKeyLocalMachine},
      {"users", "RootKey=HKEY_USERS", HKeyUsers},
      {"missing key", "", HKeyLocalMachine},
      {"small letters do not match", "RootKey=hkey_current_user", HKeyLocalMachine},
      {"abbreviation", "RootKey=HKCU", HKeyLocalMachine},
      {"empty value", "RootKey=", HKeyLocalMachine},
      {"a prefix of a name", "RootKey=HKEY_USER", HKeyLocalMachine},
      {"a blank inside", "RootKey=HKEY_CURRENT USER", HKeyLocalMachine},
  };
  for (const Case& c : cases) {
    Restart();
    // For the "missing key" row this gives a blank line, so the section has no RootKey at all.
    // That differs from the "empty value" row, which writes the key with nothing after the equals
    // sign.
    TDetectProgramAction& action = Load(std::string(c.line) + "\nKey=" + ProductKey + "\n");
    EXPECT_EQ(action.RootKey, c.expected) << c.what;
    // No registry key was added, so the answer is of no interest; an open that fails is recorded
    // as well, and the record is what counts.
    Run(action);
    // Stops the test before the next line would index an empty list.
    ASSERT_FALSE(Headless::RegistryOpens().empty()) << c.what;
    EXPECT_EQ(Headless::RegistryOpens()[0].Root, c.expected) << c.what << ": the open used another root";
  }
}

// The masks go from wide to narrow. In Windows terms KEY_READ is 0x20019, and without KEY_NOTIFY
// (0x10) it is 0x20009; the last try asks for KEY_QUERY_VALUE alone. Trying stops at the first
// mask that is granted, and after three refusals the program counts as not installed.
TEST_F(DetectProgramActionTest, TheKeyIsOpenedReadOnlyWithTheFirstMaskTheSystemGrants) {
  struct Case {
    const char* what;
    const char* key;             // "Key" of the section
    uint32_t granted;            // what the key's security allows
    // The length matters as much as the order: one entry means the first open succeeded, and three
    // entries mean either that the last one did or that none did.
    std::vector<uint32_t> asks;  // the masks asked for, in order
    const char* openedPath;      // the path given to the system
    const char* expected;
  };
  const Case cases[] = {
      {"full read rights: KEY_READ at once", ProductKey, KeyRead, {KeyRead}, ProductKey, "Yes"},
      {"no KEY_NOTIFY: the second mask", ProductKey, 0x20009, {KeyRead, 0x20009}, ProductKey, "Yes"},
      {"query only: the third mask", ProductKey, KeyQueryValue, {KeyRead, 0x20009, KeyQueryValue}, ProductKey, "Yes"},
      {"nothing granted: not installed", ProductKey, 0, {KeyRead, 0x20009, KeyQueryValue}, ProductKey, "No"},
      {"one leading backslash is removed", "\\Software\\Quellon\\Product", KeyRead, {KeyRead}, ProductKey, "Yes"},
      {"of two backslashes only the first goes",
       "\\\\Software\\Quellon\\Product",
       KeyRead,
       {KeyRead, 0x20009, KeyQueryValue},
       "\\Software\\Quellon\\Product",
       "No"},
      {"a missing key: not installed",
       "Software\\Quellon\\Other",
       KeyRead,
       {KeyRead, 0x20009, KeyQueryValue},
       "Software\\Quellon\\Other",
       "No"},
  };
  for (const Case& c : cases) {
    Restart();
    Headless::AddFolder("C:\\Program Files\\Quellon");
    // Folder and value exist in every row, so an expected "No" can come only from the open that
    // failed, not from missing data.
    Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "InstallDir", "C:\\Program Files\\Quellon");
    // Sets the access of the key that the value above was stored under. With KeyQueryValue
    // granted, for example, the first two masks ask for more than that and are refused.
    Headless::AddRegistryKey(HKeyLocalMachine, ProductKey, c.granted);
    TDetectProgramAction& action = Load(std::string("Key=") + c.key + "\nValueName=InstallDir\n");
    EXPECT_EQ(Run(action), c.expected) << c.what;
    std::vector<uint32_t> asked;
    for (const auto& open : Headless::RegistryOpens()) {
      asked.push_back(open.Access);
      // Checked for each attempt, so the leading backslash must be gone before the first open and
      // the retries must use the same path.
      EXPECT_EQ(open.Path, c.openedPath) << c.what;
    }
    EXPECT_EQ(asked, c.asks) << c.what;
  }
}

// "Yes" needs a value of a string type, a read that succeeds and text that names a folder. The
// rows break one of these at a time, or vary the stored bytes without breaking any.
TEST_F(DetectProgramActionTest, OnlyAStringValueNamingAnExistingFolderMeansInstalled) {
  struct Case {
    const char* what;
    // Kept as a function because it has to run after Restart, once per row, and not while the
    // table is being built.
    std::function<void()> setUp;  // the value "Dir" of the product key, and the file system
    const char* valueName;
    const char* expected;
  };
  // A string object holding one NUL byte. Written inside a literal, the NUL would end the text
  // when it is converted to std::string.
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"REG_SZ naming a folder",
       [] {
         Headless::AddFolder("C:\\Apps\\Quellon");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps\\Quellon");
       },
       "Dir", "Yes"},
      {"value names match in any case",
       [] {
         Headless::AddFolder("C:\\Apps\\Quellon");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps\\Quellon");
       },
       "DIR", "Yes"},
      {"REG_SZ naming a file",
       [] {
         // The path exists, so "No" shows that the test is for a folder and not for mere
         // existence.
         Headless::AddFile("C:\\Apps\\quellon.exe", "MZ");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps\\quellon.exe");
       },
       "Dir", "No"},
      {"REG_SZ naming nothing",
       [] { Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps\\Gone"); }, "Dir", "No"},
      {"an empty string", [] { Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", ""); }, "Dir", "No"},
      {"zero bytes of data", [] { Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegSz, ""); }, "Dir",
       "No"},
      {"no such value", [] { Headless::AddRegistryKey(HKeyLocalMachine, ProductKey); }, "Dir", "No"},
      {"REG_EXPAND_SZ is tested unexpanded",
       [] {
         // Had %TEMP% been expanded to C:\Users\me\Temp, this folder would turn the answer into
         // "Yes".
         Headless::AddFolder("C:\\Users\\me\\Temp\\Quellon");
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegExpandSz,
                                    std::string("%TEMP%\\Quellon") + '\0');
       },
       "Dir", "No"},
      {"REG_EXPAND_SZ whose literal text is a folder",
       [] {
         Headless::AddFolder("C:\\%TEMP%\\Quellon");  // the literal name, below the current folder
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegExpandSz,
                                    std::string("%TEMP%\\Quellon") + '\0');
       },
       "Dir", "Yes"},
      {"the text ends at a NUL in the middle",
       [=] {
         Headless::AddFolder("C:\\Apps");
         // The data is 17 bytes: 7 of "C:\Apps", a NUL, 8 of "\Quellon" and a NUL. Only the first
         // 7 may count, since no other folder is added.
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegSz, "C:\\Apps" + nul + "\\Quellon" + nul);
       },
       "Dir", "Yes"},
      {"data without a terminating NUL",
       [] {
         Headless::AddFolder("C:\\Apps");
         // Exactly 7 bytes are stored, so the end of the text has to come from the data size.
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegSz, "C:\\Apps");
       },
       "Dir", "Yes"},
      {"REG_DWORD is an error, not a path",
       [] { Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegDword, std::string("\x07\0\0\0", 4)); },
       "Dir", "No"},
      {"REG_BINARY spelling a folder is still not a string",
       [] {
         Headless::AddFolder("C:\\Apps");
         // The bytes would be a good path under REG_SZ; the type alone makes the answer "No".
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegBinary, std::string("C:\\Apps") + '\0');
       },
       "Dir", "No"},
      {"REG_MULTI_SZ is not a string either",
       [] {
         Headless::AddFolder("C:\\Apps");
         Headless::SetRegistryValue(HKeyLocalMachine, ProductKey, "Dir", RegMultiSz,
                                    std::string("C:\\Apps") + '\0' + '\0');
       },
       "Dir", "No"},
      {"a read that fails after the size query",
       [] {
         Headless::AddFolder("C:\\Apps");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps");
         // Folder and value are both good, so the answer depends on the failed read being treated
         // as not installed.
         Headless::FailRegistryReadOf(HKeyLocalMachine, ProductKey, "Dir");
       },
       "Dir", "No"},
      {"an empty ValueName reads the default value",
       [] {
         Headless::AddFolder("C:\\Apps");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "", "C:\\Apps");
       },
       "", "Yes"},
      {"a relative path is taken from the current folder",
       [] {
         // "Extras" joined to this folder gives C:\Medium\Extras, the folder added next.
         Headless::SetCurrentDirValue("C:\\Medium");
         Headless::AddFolder("C:\\Medium\\Extras");
         Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "Extras");
       },
       "Dir", "Yes"},
  };
  for (const Case& c : cases) {
    Restart();
    c.setUp();
    TDetectProgramAction& action = Load(std::string("Key=") + ProductKey + "\nValueName=" + c.valueName + "\n");
    EXPECT_EQ(Run(action), c.expected) << c.what;
    EXPECT_TRUE(Headless::MessageBoxes().empty()) << c.what << ": the detection must never show anything";
  }
}

TEST_F(DetectProgramActionTest, HklmSoftwareIsReadInTheViewNamedTheShippedProgramsOneUnlessExactly64) {
  constexpr TRegistryView V32 = TRegistryView::Bits32, V64 = TRegistryView::Bits64;
  struct Case {
    const char* what;
    const char* line;    // the "RegistryView" line, or none
    TRegistryView read;  // the view the key is opened in
    uint32_t root;       // where the product wrote its key
    TRegistryView written;
    const char* expected;
  };
  const Case cases[] = {
      {"no view, 32-bit setup", "", V32, HKeyLocalMachine, V32, "Yes"},
      {"no view, 64-bit setup", "", V32, HKeyLocalMachine, V64, "No"},
      {"32, 32-bit setup", "RegistryView=32", V32, HKeyLocalMachine, V32, "Yes"},
      {"32, 64-bit setup", "RegistryView=32", V32, HKeyLocalMachine, V64, "No"},
      {"64, 32-bit setup", "RegistryView=64", V64, HKeyLocalMachine, V32, "No"},
      {"64, 64-bit setup", "RegistryView=64", V64, HKeyLocalMachine, V64, "Yes"},
      {"another word is the 32-bit view", "RegistryView=64bit", V32, HKeyLocalMachine, V64, "No"},
      {"an empty value is the 32-bit view", "RegistryView=", V32, HKeyLocalMachine, V32, "Yes"},
      {"HKCU is in both views: none", "RootKey=HKEY_CURRENT_USER", V32, HKeyCurrentUser, V64, "Yes"},
      {"HKCU is in both views: 32", "RootKey=HKEY_CURRENT_USER\nRegistryView=32", V32, HKeyCurrentUser, V64, "Yes"},
      {"HKCU is in both views: 64", "RootKey=HKEY_CURRENT_USER\nRegistryView=64", V64, HKeyCurrentUser, V32, "Yes"},
  };
  for (const Case& c : cases) {
    Restart();
    Headless::AddFolder("C:\\Apps\\Quellon");
    Headless::SetRegistryString(c.root, ProductKey, "Dir", "C:\\Apps\\Quellon", c.written);
    TDetectProgramAction& action = Load(std::string(c.line) + "\nKey=" + ProductKey + "\nValueName=Dir\n");
    EXPECT_EQ(action.View, c.read) << c.what;
    EXPECT_EQ(Run(action), c.expected) << c.what;
    ASSERT_FALSE(Headless::RegistryOpens().empty()) << c.what;
    EXPECT_EQ(Headless::RegistryOpens()[0].View, c.read) << c.what << ": the key was opened in another view";
  }
}

TEST_F(DetectProgramActionTest, The32BitViewOfHklmSoftwareIsItsWow6432NodeKeyAsOn64BitWindows) {
  // A 32-bit setup's key, named through the node from the 64-bit view.
  Headless::AddFolder("C:\\Apps");
  Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps", TRegistryView::Bits32);
  TDetectProgramAction& action =
      Load("RegistryView=64\nKey=\\SOFTWARE\\Wow6432Node\\Quellon\\Product\nValueName=Dir\n");
  EXPECT_EQ(Run(action), "Yes");
  // Keys outside Software are the same in both views.
  Restart();
  Headless::AddFolder("C:\\Apps");
  Headless::SetRegistryString(HKeyLocalMachine, "System\\Quellon", "Dir", "C:\\Apps", TRegistryView::Bits64);
  EXPECT_EQ(Run(Load("Key=System\\Quellon\nValueName=Dir\n")), "Yes");
}

// Root has no Key line, so its value sits directly on HKEY_CURRENT_USER. Bare has no optional line
// at all and shows the defaults.
TEST_F(DetectProgramActionTest, AnEmptyKeyReadsTheRootKeyItselfAndMissingNamesGiveEmptyNextActions) {
  Headless::AddFolder("C:\\Apps");
  Headless::SetRegistryString(HKeyCurrentUser, "", "Home", "C:\\Apps");
  LoadAll(
      "[PelmoraActionsList]\nA=Root\nB=Bare\n"
      "[PelmoraAction_Root]\nType=DetectProgram\nName=Root\nRootKey=HKEY_CURRENT_USER\nValueName=Home\n"
      "ActionIfExists=Found\n"
      "[PelmoraAction_Bare]\nType=DetectProgram\nName=Bare\n");
  auto* root = TPelmoraActionRepository::Instance()->FindByName("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Run(*root), "Found");
  // An empty path stands for the root itself; at() throws if no open was recorded.
  EXPECT_EQ(Headless::RegistryOpens().at(0).Path, "");

  auto* bare = dynamic_cast<TDetectProgramAction*>(TPelmoraActionRepository::Instance()->FindByName("Bare"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->RootKey, HKeyLocalMachine);
  EXPECT_EQ(bare->Key, "");
  EXPECT_EQ(bare->ValueName, "");
  // No default value is set on the local machine root, so the action takes the "not installed"
  // branch, for which its section gives no name.
  EXPECT_EQ(Run(*bare), "") << "a missing ActionIfNotExists is the empty action name";
}

TEST_F(DetectProgramActionTest, ValuesAreTakenLiterallyNotFromTheStringPool) {
  Headless::AddFolder("C:\\Apps");
  Headless::SetRegistryString(HKeyLocalMachine, ProductKey, "Dir", "C:\\Apps");
  // Key, value name and answer each have an entry in the string pool. Had the key been looked up,
  // it would read "Elsewhere" and the answer would be "No".
  TDetectProgramAction& action = Load(
      "Key=Software\\Quellon\\Product\nValueName=Dir\n"
      "[Strings_All]\nYes=Translated\nDir=Other\nSoftware\\Quellon\\Product=Elsewhere\n");
  EXPECT_EQ(action.Key, ProductKey);
  EXPECT_EQ(action.ValueName, "Dir");
  EXPECT_EQ(Run(action), "Yes");
}

}  // namespace
