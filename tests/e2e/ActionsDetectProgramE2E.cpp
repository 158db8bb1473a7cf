// "DetectProgram" in the real menu program against keys this test writes
// into Wine's registry. Each detection leads to a recording program whose
// parameters name the outcome, so one run of the menu shows every case.
// HKEY_LOCAL_MACHINE's key is written in both views, as a 32-bit and a
// 64-bit setup write it: every build reads the 32-bit one unless told 64.
#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

class ActionsDetectProgramE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyPath = "Software\\PelmoraE2E\\Detect " + std::to_string(GetCurrentProcessId());
    for (const auto& [root, view] : Keys) {
      TOwned<RegistryKey> key;
      ASSERT_EQ(
          RegCreateKeyExA(root, KeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, key.Receive(), nullptr),
          ERROR_SUCCESS);
    }
  }
  void TearDown() override {
    for (const auto& [root, view] : Keys) RegDeleteKeyExA(root, KeyPath.c_str(), view, 0);
  }
  void Set(HKEY root, const char* name, DWORD type, const std::string& bytes, REGSAM view = 0) {
    TOwned<RegistryKey> key;
    ASSERT_EQ(RegOpenKeyExA(root, KeyPath.c_str(), 0, KEY_SET_VALUE | view, key.Receive()), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key.Get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }
  static std::string Sz(const std::string& text) { return text + std::string(1, '\0'); }
  // What a case that depends on the view finds: on 32-bit Windows (a
  // 32-bit prefix) both views are the one, and every such key is found.
  static const char* InTwoViews(const char* expected) {
    BOOL wow64 = FALSE;
    const bool two = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
    return two ? expected : "yes";
  }

  const std::pair<HKEY, REGSAM> Keys[3] = {
      {HKEY_CURRENT_USER, 0}, {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}};

  std::string KeyPath;
};

TEST_F(ActionsDetectProgramE2E, BranchesOnWhetherTheValueNamesAnExistingFolder) {
  Medium medium("detect");
  medium.MakeDir("Installed Product");
  medium.WriteFile("product.exe", "MZ");
  medium.AddRecorder("outcome.exe");
  const std::string folder = medium.Path("Installed Product");
  Set(HKEY_CURRENT_USER, "Folder", REG_SZ, Sz(folder));
  Set(HKEY_CURRENT_USER, "File", REG_SZ, Sz(medium.Path("product.exe")));
  Set(HKEY_CURRENT_USER, "Nothing", REG_SZ, Sz(medium.Path("Removed Product")));
  Set(HKEY_CURRENT_USER, "Expand", REG_EXPAND_SZ, Sz("%PELMORA_E2E_DIR%"));
  Set(HKEY_CURRENT_USER, "Number", REG_DWORD, std::string("\x01\0\0\0", 4));
  Set(HKEY_CURRENT_USER, nullptr, REG_SZ, Sz(folder));
  Set(HKEY_LOCAL_MACHINE, "Folder", REG_SZ, Sz(folder), KEY_WOW64_32KEY);
  Set(HKEY_LOCAL_MACHINE, "Folder64", REG_SZ, Sz(folder), KEY_WOW64_64KEY);

  struct Case {
    const char* what;
    std::string lines;  // the detection's own keys
    const char* expected;
  };
  const std::string key = "Key=" + KeyPath + "\r\n";
  const Case cases[] = {
      {"HKCU, REG_SZ naming a folder", "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=Folder\r\n", "yes"},
      {"HKCU, REG_SZ naming a file", "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=File\r\n", "no"},
      {"HKCU, REG_SZ naming nothing", "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=Nothing\r\n", "no"},
      {"REG_EXPAND_SZ whose expansion is a folder, tested unexpanded",
       "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=Expand\r\n", "no"},
      {"REG_DWORD", "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=Number\r\n", "no"},
      {"empty ValueName: the default value", "RootKey=HKEY_CURRENT_USER\r\n" + key + "ValueName=\r\n", "yes"},
      {"HKLM, REG_SZ naming a folder", "RootKey=HKEY_LOCAL_MACHINE\r\n" + key + "ValueName=Folder\r\n", "yes"},
      {"no RootKey: HKLM", key + "ValueName=Folder\r\n", "yes"},
      {"HKLM, a 64-bit setup's key, no view", key + "ValueName=Folder64\r\n", InTwoViews("no")},
      {"HKLM, a 64-bit setup's key, RegistryView=64", key + "RegistryView=64\r\nValueName=Folder64\r\n", "yes"},
      {"HKLM, a 32-bit setup's key, RegistryView=64", key + "RegistryView=64\r\nValueName=Folder\r\n",
       InTwoViews("no")},
      {"HKLM, a 32-bit setup's key, RegistryView=32", key + "RegistryView=32\r\nValueName=Folder\r\n", "yes"},
      {"HKCU, RegistryView=64: the same key",
       "RootKey=HKEY_CURRENT_USER\r\nRegistryView=64\r\n" + key + "ValueName=Folder\r\n", "yes"},
      {"a lower-case root key name means HKLM", "RootKey=hkey_current_user\r\n" + key + "ValueName=Nothing\r\n", "no"},
      {"one leading backslash", "RootKey=HKEY_CURRENT_USER\r\nKey=\\" + KeyPath + "\r\nValueName=Folder\r\n", "yes"},
      {"a missing key", "RootKey=HKEY_CURRENT_USER\r\nKey=" + KeyPath + "\\Missing\r\nValueName=Folder\r\n", "no"},
  };
  // Case i: detection Di leads to Yi or Ni, which record the outcome and
  // go on with the next detection.
  std::string list, sections;
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string next = i + 1 < count ? "D" + std::to_string(i + 1) : "Exit";
    list += "D" + n + "=D" + n + "\r\nY" + n + "=Y" + n + "\r\nN" + n + "=N" + n + "\r\n";
    sections += "[PelmoraAction_D" + n + "]\r\nType=DetectProgram\r\nName=D" + n + "\r\n" + cases[i].lines +
                "ActionIfExists=Y" + n + "\r\nActionIfNotExists=N" + n + "\r\n";
    for (const char* outcome : {"yes", "no"})
      sections += std::string("[PelmoraAction_") + (outcome[0] == 'y' ? "Y" : "N") + n +
                  "]\r\nType=ExecuteProgram\r\nName=" + (outcome[0] == 'y' ? "Y" : "N") + n +
                  "\r\nExePath=outcome.exe\r\nExeParameters=" + n + " " + outcome + "\r\nActionAfter=" + next + "\r\n";
  }
  medium.WriteFile("Pelmora.ini", "[PelmoraMain]\r\nFirstAction=D0\r\n[PelmoraActionsList]\r\n" + list + sections);
  // The variable names the folder in Pelmora's environment, so only an
  // expansion would find it.
  Rig::ScopedEnvironment environment("PELMORA_E2E_DIR", folder);
  Rig::Process program(medium.Exe, medium.Dir());
  ASSERT_TRUE(Rig::NoWindowUntilExit(program, ExitWait)) << "the detection showed a window or did not end";
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(0, &code));
  EXPECT_EQ(code, 0u);

  const auto runs = medium.Runs("outcome.exe");
  ASSERT_EQ(runs.size(), static_cast<size_t>(count)) << "the chain broke off";
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(runs[i].CommandLine, "\"outcome.exe\" " + std::to_string(i) + " " + cases[i].expected) << cases[i].what;
}

}  // namespace
