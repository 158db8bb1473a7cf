// The registry reads of the detection against the real registry: root keys
// widened correctly in a 64-bit build, string types, sizes and NULs as
// RegQueryValueExA reports them, the folder test, and the two registry
// views of HKEY_LOCAL_MACHINE\Software in the prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/DetectProgramActions.h"
#include "platform/Registry.h"

namespace {

// Values are written with the raw registry API and read back through TRegistry or
// TDetectProgramAction, so the code under test never checks its own writing. One fixture keeps a
// single key under HKEY_CURRENT_USER; the other writes the same path in both views of
// HKEY_LOCAL_MACHINE as well, which needs the right to write there. The process id in the path
// keeps runs at the same time apart. The detection tests see the outcome only through the string
// that Execute stores: the action for a folder found or the one for none.
class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = "Software\\PelmoraTests\\Registry " + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Key, nullptr),
              ERROR_SUCCESS);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Folder = temp;
    // GetTempPathA ends its path with a backslash. The cases add their own separators, such as
    // "\\no such folder", so it is taken off here.
    Folder.pop_back();  // no trailing backslash
  }
  void TearDown() override {
    RegCloseKey(Key);
    // Deletes this run's key with its values; the parent "Software\\PelmoraTests" stays, as other
    // runs may be using it.
    RegDeleteKeyA(HKEY_CURRENT_USER, Path.c_str());
  }
  // Passes the bytes and their count just as given, so a caller that wants a final NUL must add
  // it. A null name sets the key's default value. A failed ASSERT_EQ here leaves only this helper:
  // the test is marked failed but its body goes on.
  void Set(const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(RegSetValueExA(Key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  std::string Path;
  std::string Folder;
  HKEY Key = nullptr;
};

TEST_F(Win32RegistryTest, ReadStringTakesStringTypesUnexpandedUpToTheirFirstNul) {
  const std::string nul(1, '\0');
  Set("Sz", REG_SZ, "C:\\Some Folder" + nul);
  Set("Expand", REG_EXPAND_SZ, "%TEMP%\\x" + nul);
  Set("Cut", REG_SZ, "C:\\A" + nul + "tail" + nul);
  Set("NoNul", REG_SZ, "C:\\B");
  Set("Empty", REG_SZ, "");
  Set(nullptr, REG_SZ, "default value" + nul);
  // The length keeps the three zero bytes that a plain literal would lose; a REG_DWORD takes four
  // bytes, low byte first, here the number 7.
  Set("Dword", REG_DWORD, std::string("\x07\0\0\0", 4));
  // The bytes are those of a valid string, so only the type can make the read fail.
  Set("Binary", REG_BINARY, "C:\\A" + nul);
  Set("Multi", REG_MULTI_SZ, "C:\\A" + nul + nul);

  TRegistry registry;
  // Predefined root keys have the top bit set (HKEY_CURRENT_USER is 0x80000001), so a 64-bit
  // handle must be sign-extended to 0xFFFFFFFF80000001. The open below fails if the upper half is
  // zero.
  registry.RootKey = Platform::HKeyCurrentUser;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Path)) << "the sign-extended root key did not open";
  struct Case {
    const char* what;
    const char* name;
    const char* expected;  // null: ERegistryException
  };
  const Case cases[] = {
      {"REG_SZ", "Sz", "C:\\Some Folder"},
      {"REG_EXPAND_SZ as stored", "Expand", "%TEMP%\\x"},
      {"cut at a NUL in the middle", "Cut", "C:\\A"},
      {"data without a final NUL", "NoNul", "C:\\B"},
      {"zero bytes", "Empty", ""},
      {"missing value", "Missing", ""},
      {"the default value", "", "default value"},
      {"REG_DWORD", "Dword", nullptr},
      {"REG_BINARY", "Binary", nullptr},
      {"REG_MULTI_SZ", "Multi", nullptr},
  };
  for (const Case& c : cases) {
    // Tests the pointer, not the text: "" is not null, so the missing and the zero-byte value must
    // read as empty, while a null row must throw.
    if (c.expected) {
      EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.what;
    } else {
      EXPECT_THROW(registry.ReadString(c.name), ERegistryException) << c.what;
    }
  }
}

TEST_F(Win32RegistryTest, TheDetectionFindsAFolderNamedInTheRealRegistry) {
  Set("Folder", REG_SZ, Folder + std::string(1, '\0'));
  // For a temporary folder C:\\T\\Temp this stores C:\\T\\Temp\\..\\, which names C:\\T: the
  // folder test has to cope with both the ".." and the final backslash.
  Set("Dotted", REG_SZ, Folder + "\\..\\" + std::string(1, '\0'));
  char self[MAX_PATH * 2];
  GetModuleFileNameA(nullptr, self, sizeof self);
  // The running test program surely exists but is a file, so this row fails if the detection asks
  // only whether the path exists.
  Set("Self", REG_SZ, std::string(self) + std::string(1, '\0'));
  Set("Gone", REG_SZ, Folder + "\\no such folder" + std::string(1, '\0'));
  struct Case {
    const char* what;
    std::string key;
    const char* valueName;
    const char* expected;
  };
  const Case cases[] = {
      {"a folder", Path, "Folder", "Yes"},
      {"a folder written with \"..\"", Path, "Dotted", "Yes"},
      {"a file", Path, "Self", "No"},
      {"nothing", Path, "Gone", "No"},
      {"one leading backslash", "\\" + Path, "Folder", "Yes"},
      {"two leading backslashes", "\\\\" + Path, "Folder", "No"},
      {"a missing key", Path + "\\Missing", "Folder", "No"},
  };
  for (const Case& c : cases) {
    TDetectProgramAction action;
    action.RootKey = Platform::HKeyCurrentUser;
    action.Key = c.key;
    action.ValueName = c.valueName;
    action.ActionIfExists = "Yes";
    action.ActionIfNotExists = "No";
    // Starts empty, equal to neither answer, so a row cannot pass unless Execute stores one.
    std::string next;
    action.Execute(next);
    EXPECT_EQ(next, c.expected) << c.what;
  }
}

// A product key written in each view of HKEY_LOCAL_MACHINE\Software, as a
// 32-bit and a 64-bit setup write it, and one of HKEY_CURRENT_USER, which
// both views share.
class Win32RegistryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = "Software\\PelmoraTests\\View " + std::to_string(GetCurrentProcessId());
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Folder = temp;
    Folder.pop_back();
    // Path and data are the same in all three places; only the value name differs. Finding
    // "Setup32" therefore tells which view was read.
    Write(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Setup32");
    Write(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "Setup64");
    Write(HKEY_CURRENT_USER, 0, "User");
  }
  void TearDown() override {
    // RegDeleteKeyA takes no view flag, so the machine's keys are deleted once per view. Where
    // both flags name one view, the second call finds nothing, and its result is ignored.
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, Path.c_str(), KEY_WOW64_32KEY, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, Path.c_str(), KEY_WOW64_64KEY, 0);
    RegDeleteKeyA(HKEY_CURRENT_USER, Path.c_str());
  }
  // The view flag is joined to the access rights; 0 leaves the choice to the system. A failed
  // assertion ends only this call, but googletest skips the test body after a fatal failure in
  // SetUp.
  void Write(HKEY root, REGSAM view, const char* name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string data = Folder + std::string(1, '\0');
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // 32-bit Windows (a 32-bit prefix) has one view, which both flags name.
  static bool TwoViews() {
    BOOL wow64 = FALSE;
    // A 64-bit process runs only on 64-bit Windows, which has both views. A 32-bit one has to ask
    // whether it runs under WOW64, and the answer counts only if the call succeeded.
    return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
  }

  std::string Path;
  std::string Folder;
};

TEST_F(Win32RegistryViewTest, EachViewFindsTheKeysWrittenInItAndTheUsersKeysInBoth) {
  using Platform::TRegistryView;
  struct Case {
    uint32_t root;
    TRegistryView view;
    const char* valueName;  // which setup wrote the key
    const char* expected;
  };
  const Case cases[] = {
      {Platform::HKeyLocalMachine, TRegistryView::Bits32, "Setup32", "Yes"},
      {Platform::HKeyLocalMachine, TRegistryView::Bits32, "Setup64", "No"},
      {Platform::HKeyLocalMachine, TRegistryView::Bits64, "Setup32", "No"},
      {Platform::HKeyLocalMachine, TRegistryView::Bits64, "Setup64", "Yes"},
      {Platform::HKeyCurrentUser, TRegistryView::Bits32, "User", "Yes"},
      {Platform::HKeyCurrentUser, TRegistryView::Bits64, "User", "Yes"},
  };
  for (const Case& c : cases) {
    TDetectProgramAction action;
    action.RootKey = c.root;
    action.View = c.view;
    action.Key = Path;
    action.ValueName = c.valueName;
    action.ActionIfExists = "Yes";
    action.ActionIfNotExists = "No";
    std::string next;
    action.Execute(next);
    // With a single view, "Setup32" and "Setup64" lie in the same key, so each row finds its
    // value. The 32-bit row for "Setup64", for example, expects "No" with two views but "Yes" with
    // one.
    EXPECT_EQ(next, TwoViews() ? c.expected : "Yes")
        << (c.root == Platform::HKeyCurrentUser ? "HKCU" : "HKLM") << " in the "
        << (c.view == TRegistryView::Bits64 ? "64" : "32") << "-bit view, " << c.valueName;
  }
}

TEST_F(Win32RegistryViewTest, EveryBuildReadsThe32BitViewUnlessTold64AsTheShippedProgramDoes) {
  TDetectProgramAction detection;  // as a section without "RegistryView" loads it
  detection.RootKey = Platform::HKeyLocalMachine;
  detection.Key = Path;
  // With two views this value exists only in the 32-bit one, so "Found" shows which view is read
  // when View is left unset.
  detection.ValueName = "Setup32";
  detection.ActionIfExists = "Found";
  std::string next;
  detection.Execute(next);
  EXPECT_EQ(next, "Found") << "the " << sizeof(void*) * 8 << "-bit build read another view than the shipped one";
  // The same key, seen through the node a 32-bit setup's key lands in.
  TRegistry registry;
  registry.RootKey = Platform::HKeyLocalMachine;
  registry.View = Platform::TRegistryView::Bits64;
  // Puts the node after the first 8 characters: "Software\\PelmoraTests\\View 12" becomes
  // "Software\\Wow6432Node\\PelmoraTests\\View 12", where the 64-bit view shows the 32-bit keys.
  const std::string node = "Software\\Wow6432Node" + Path.substr(std::string("Software").size());
  // A system with one view has no such node, so the test ends here, passed on the detection alone.
  if (!TwoViews()) return;
  ASSERT_TRUE(registry.OpenKeyReadOnly(node));
  EXPECT_EQ(registry.ReadString("Setup32"), Folder);
}

}  // namespace
