// The registry reads of the detection against the real registry: root keys
// widened correctly in a 64-bit build, string types, sizes and NULs as
// RegQueryValueExA reports them, and the folder test.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "actions/DetectProgramActions.h"
#include "platform/Registry.h"

namespace {

class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id gives each running test program a key of its own.
    Path = "Software\\PelmoraTests\\Registry " + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &Key, nullptr),
              ERROR_SUCCESS);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Folder = temp;
    // GetTempPathA ends its path with a backslash; without it, the tests can append "\\..\\" or a
    // name with a single separator.
    Folder.pop_back();  // no trailing backslash
  }
  // RegDeleteKeyA removes a key together with its values but refuses one that has subkeys, so
  // tests must not leave any below Path.
  void TearDown() override {
    RegCloseKey(Key);
    RegDeleteKeyA(HKEY_CURRENT_USER, Path.c_str());
  }
  // Stores exactly the bytes given and adds no NUL, so each caller decides whether and where the
  // data ends in one. A null name sets the key's default value.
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
  // Built by count, since appending the literal "\0" would add nothing.
  const std::string nul(1, '\0');
  Set("Sz", REG_SZ, "C:\\Some Folder" + nul);
  Set("Expand", REG_EXPAND_SZ, "%TEMP%\\x" + nul);
  // Ten bytes are stored: "C:\\A", a NUL, "tail" and a NUL. Only the four before the first NUL are
  // expected back.
  Set("Cut", REG_SZ, "C:\\A" + nul + "tail" + nul);
  Set("NoNul", REG_SZ, "C:\\B");
  Set("Empty", REG_SZ, "");
  Set(nullptr, REG_SZ, "default value" + nul);
  Set("Dword", REG_DWORD, std::string("\x07\0\0\0", 4));
  Set("Binary", REG_BINARY, "C:\\A" + nul);
  Set("Multi", REG_MULTI_SZ, "C:\\A" + nul + nul);

  TRegistry registry;
  // HKEY_CURRENT_USER is 0x80000001 as a 32-bit value, and a 64-bit build needs it as
  // 0xFFFFFFFF80000001. Widened with zeros it would name no root, and the open below would fail.
  registry.RootKey = Platform::HKeyCurrentUser;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Path)) << "the sign-extended root key did not open";
  struct Case {
    const char* what;
    const char* name;
    const char* expected;  // null: ERegistryException
  };
  // A missing value reads as the same empty string as one of zero bytes, while a value of a wrong
  // type throws.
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
    // The null must be tested first, because comparing a std::string with a null pointer is
    // undefined.
    if (c.expected) {
      EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.what;
    } else {
      EXPECT_THROW(registry.ReadString(c.name), ERegistryException) << c.what;
    }
  }
}

TEST_F(Win32RegistryTest, TheDetectionFindsAFolderNamedInTheRealRegistry) {
  Set("Folder", REG_SZ, Folder + std::string(1, '\0'));
  // This names the parent of the temporary folder, with a trailing backslash, so the folder test
  // has to cope with both.
  Set("Dotted", REG_SZ, Folder + "\\..\\" + std::string(1, '\0'));
  char self[MAX_PATH * 2];
  GetModuleFileNameA(nullptr, self, sizeof self);
  // The running program's own path surely exists but is a file, which shows that existence alone
  // does not count.
  Set("Self", REG_SZ, std::string(self) + std::string(1, '\0'));
  Set("Gone", REG_SZ, Folder + "\\no such folder" + std::string(1, '\0'));
  struct Case {
    const char* what;
    std::string key;
    const char* valueName;
    const char* expected;
  };
  // One leading backslash before the key is tolerated; with two the key is not found. A missing
  // key gives the "No" answer like a missing folder, not an exception.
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
    // Starts empty, so an Execute that set nothing would fail every row, whichever answer is
    // expected.
    std::string next;
    action.Execute(next);
    EXPECT_EQ(next, c.expected) << c.what;
  }
}

}  // namespace
