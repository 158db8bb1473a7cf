// Registry reads, as both platforms must behave: which key paths open,
// what RegQueryValueExA reports for each kind of value, and the string
// reader the detection uses, and the two views of
// HKEY_LOCAL_MACHINE\Software.
#include "platform/Registry.h"
#include "tests/contract/ContractFixture.h"

namespace {

// Writes values below a scratch key through Machine, reads them back through the Platform calls
// and through TRegistry, and compares the outcome with tables of expected results. SetUp fetches
// the key path before each test, and the paths used with HKEY_CURRENT_USER are built from it. The
// first test covers opening and its error codes, the second the raw query with its size protocol,
// the third the string reader. Data is held in std::string with its exact length, because a stored
// NUL counts as a byte; Nul is that byte in a form that can be appended, which a plain "\0"
// literal would not be.
const std::string Nul(1, '\0');

// Shifts just the letters a to z, by 32, so 'k' (107) becomes 'K' (75) while backslashes, digits
// and bytes such as 0xE9 stay as they are. The argument is a copy, so the caller's key path keeps
// its case.
std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

class ContractRegistry : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    Key = Machine->ScratchKey();
  }
  // Opens a key below HKEY_CURRENT_USER; the error code, the key closed.
  static long OpenResult(uint32_t root, const std::string& path) {
    Platform::RegKey key = nullptr;
    const long result = Platform::OpenRegistryKey(root, path, Platform::KeyRead, Platform::TRegistryView::Bits32, key);
    if (result == Platform::ErrorSuccess) {
      EXPECT_NE(key, nullptr) << path;
      EXPECT_EQ(Platform::CloseRegistryKey(key), Platform::ErrorSuccess) << path;
    }
    return result;
  }

  std::string Key;
};

TEST_F(ContractRegistry, KeyPathsOpenAsTheSystemReadsThem) {
  Machine->SetValue(Key + "\\Caf\xc3\xa9", "Here", Platform::RegSz, "yes" + Nul);
  const std::string parent = Key.substr(0, Key.rfind('\\'));
  std::string slashed = Key;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  constexpr long ErrorInvalidHandle = 6, ErrorBadPathname = 161;
  const struct Case {
    const char* what;
    uint32_t root;
    std::string path;
    long expected;
  } cases[] = {
      {"the key", Platform::HKeyCurrentUser, Key, Platform::ErrorSuccess},
      {"in other case", Platform::HKeyCurrentUser, AsciiUpper(Key), Platform::ErrorSuccess},
      {"accented letters in other case", Platform::HKeyCurrentUser, Key + "\\CAF\xc3\x89", Platform::ErrorSuccess},
      {"a trailing backslash", Platform::HKeyCurrentUser, Key + "\\", Platform::ErrorSuccess},
      {"the key above, never created by itself", Platform::HKeyCurrentUser, parent, Platform::ErrorSuccess},
      {"the root key itself", Platform::HKeyCurrentUser, "", Platform::ErrorSuccess},
      {"a missing key", Platform::HKeyCurrentUser, Key + "\\Missing", Platform::ErrorFileNotFound},
      {"a leading backslash", Platform::HKeyCurrentUser, "\\" + Key, ErrorBadPathname},
      {"'/' is part of a name, not a separator", Platform::HKeyCurrentUser, slashed, Platform::ErrorFileNotFound},
      {"the key below another root", Platform::HKeyUsers, Key, Platform::ErrorFileNotFound},
      {"no such root key", 0x10, "Software", ErrorInvalidHandle},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenResult(c.root, c.path), c.expected) << c.what << ": " << c.path;
}

TEST_F(ContractRegistry, QueriesReportTypeSizeAndDataAsStored) {
  const struct Value {
    const char* name;
    uint32_t type;
    std::string bytes;
  } values[] = {
      {"Sz", Platform::RegSz, "C:\\Some Folder" + Nul},
      {"NoNul", Platform::RegSz, "C:\\B"},
      {"Empty", Platform::RegSz, ""},
      {"Dword", Platform::RegDword, std::string("\x07\0\0\0", 4)},
      {"Binary", Platform::RegBinary, std::string("\x01\x00\xff", 3)},
      {"Acc\xc3\xa9nt", Platform::RegExpandSz, "%TEMP%" + Nul},
      {"", Platform::RegSz, "default" + Nul},
  };
  for (const Value& v : values) Machine->SetValue(Key, v.name, v.type, v.bytes);
  const struct Case {
    const char* what;
    std::string name;  // as asked for
    long expected;
    uint32_t type;
    std::string bytes;
  } cases[] = {
      {"REG_SZ with its NUL", "Sz", Platform::ErrorSuccess, Platform::RegSz, "C:\\Some Folder" + Nul},
      {"REG_SZ without one", "NoNul", Platform::ErrorSuccess, Platform::RegSz, "C:\\B"},
      {"zero bytes", "Empty", Platform::ErrorSuccess, Platform::RegSz, ""},
      {"REG_DWORD", "Dword", Platform::ErrorSuccess, Platform::RegDword, std::string("\x07\0\0\0", 4)},
      {"REG_BINARY", "Binary", Platform::ErrorSuccess, Platform::RegBinary, std::string("\x01\x00\xff", 3)},
      {"a name in other case, accents too", "ACC\xc3\x89NT", Platform::ErrorSuccess, Platform::RegExpandSz,
       "%TEMP%" + Nul},
      {"the default value", "", Platform::ErrorSuccess, Platform::RegSz, "default" + Nul},
      {"a missing value", "Missing", Platform::ErrorFileNotFound, 0, ""},
  };
  Platform::RegKey key = nullptr;
  ASSERT_EQ(Platform::OpenRegistryKey(Platform::HKeyCurrentUser, Key, Platform::KeyQueryValue,
                                      Platform::TRegistryView::Bits32, key),
            Platform::ErrorSuccess);
  for (const Case& c : cases) {
    // The size query, without a buffer.
    uint32_t type = 99, size = 12345;
    EXPECT_EQ(Platform::QueryRegistryValue(key, c.name, type, nullptr, size), c.expected) << c.what;
    if (c.expected != Platform::ErrorSuccess) continue;
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_EQ(size, c.bytes.size()) << c.what;
    // A buffer too small by one byte: ERROR_MORE_DATA and the size needed.
    if (!c.bytes.empty()) {
      std::string small(c.bytes.size() - 1, '\x55');
      uint32_t smallSize = static_cast<uint32_t>(small.size());
      EXPECT_EQ(Platform::QueryRegistryValue(key, c.name, type, reinterpret_cast<unsigned char*>(&small[0]), smallSize),
                Platform::ErrorMoreData)
          << c.what;
      EXPECT_EQ(smallSize, c.bytes.size()) << c.what << ": the size needed";
    }
    // A buffer with room to spare: the bytes and their count.
    std::string data(c.bytes.size() + 8, '\x55');
    size = static_cast<uint32_t>(data.size());
    EXPECT_EQ(Platform::QueryRegistryValue(key, c.name, type, reinterpret_cast<unsigned char*>(&data[0]), size),
              Platform::ErrorSuccess)
        << c.what;
    ASSERT_EQ(size, c.bytes.size()) << c.what;
    EXPECT_EQ(data.substr(0, size), c.bytes) << c.what;
  }
  EXPECT_EQ(Platform::CloseRegistryKey(key), Platform::ErrorSuccess);
}

TEST_F(ContractRegistry, ReadStringTakesStringTypesUnexpandedUpToTheirFirstNul) {
  const struct Value {
    const char* name;
    uint32_t type;
    std::string bytes;
  } values[] = {
      {"Sz", Platform::RegSz, "C:\\Some Folder" + Nul},
      {"Expand", Platform::RegExpandSz, "%TEMP%\\x" + Nul},
      {"Cut", Platform::RegSz, "C:\\A" + Nul + "tail" + Nul},
      {"NoNul", Platform::RegSz, "C:\\B"},
      {"Empty", Platform::RegSz, ""},
      {"", Platform::RegSz, "default value" + Nul},
      {"Dword", Platform::RegDword, std::string("\x07\0\0\0", 4)},
      {"Binary", Platform::RegBinary, "C:\\A" + Nul},
      {"Multi", Platform::RegMultiSz, "C:\\A" + Nul + Nul},
  };
  for (const Value& v : values) Machine->SetValue(Key, v.name, v.type, v.bytes);
  const struct Case {
    const char* what;
    const char* name;
    const char* expected;  // null: ERegistryException
  } cases[] = {
      {"REG_SZ", "Sz", "C:\\Some Folder"},
      {"REG_EXPAND_SZ as stored", "Expand", "%TEMP%\\x"},
      {"cut at a NUL in the middle", "Cut", "C:\\A"},
      {"data without a final NUL", "NoNul", "C:\\B"},
      {"zero bytes", "Empty", ""},
      {"a missing value", "Missing", ""},
      {"the default value", "", "default value"},
      {"REG_DWORD", "Dword", nullptr},
      {"REG_BINARY", "Binary", nullptr},
      {"REG_MULTI_SZ", "Multi", nullptr},
  };
  // Runs the whole table for the plain path and for one with a leading backslash. The raw open
  // refuses the second form with ErrorBadPathname, so the reader has to drop the backslash itself.
  for (const std::string& path : {Key, "\\" + Key}) {
    TRegistry registry;
    registry.RootKey = Platform::HKeyCurrentUser;
    ASSERT_TRUE(registry.OpenKeyReadOnly(path)) << path;
    for (const Case& c : cases) {
      // An empty value and a missing one both give "", so a caller cannot tell them apart by the
      // result; a type that is not a string raises instead.
      if (c.expected) {
        EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.what << " in " << path;
      } else {
        EXPECT_THROW(registry.ReadString(c.name), ERegistryException) << c.what << " in " << path;
      }
    }
  }
  TRegistry registry;
  registry.RootKey = Platform::HKeyCurrentUser;
  // After one backslash is dropped the path still begins with another, and the open reports that
  // as false, without raising.
  EXPECT_FALSE(registry.OpenKeyReadOnly("\\\\" + Key)) << "only one leading backslash is dropped";
  EXPECT_FALSE(registry.OpenKeyReadOnly(Key + "\\Missing"));
}

TEST_F(ContractRegistry, HklmSoftwareHasAKeyInEachViewAndHkcuOneInBoth) {
  using Platform::TRegistryView;
  const std::string machine = Machine->MachineKey();
  Machine->SetMachineString(machine, "Setup32", TRegistryView::Bits32, "thirty-two");
  Machine->SetMachineString(machine, "Setup64", TRegistryView::Bits64, "sixty-four");
  Machine->SetValue(Key, "User", Platform::RegSz, "user" + Nul);
  const bool two = Machine->TwoRegistryViews();
  // The 32-bit view of HKLM\Software, named from the 64-bit one.
  const std::string node = "Software\\Wow6432Node" + machine.substr(std::string("Software").size());
  const struct Case {
    const char* what;
    uint32_t root;
    std::string path;
    TRegistryView view;
    const char* name;
    std::string expected;  // the text read; empty: no such value
  } cases[] = {
      {"32-bit setup, 32-bit view", Platform::HKeyLocalMachine, machine, TRegistryView::Bits32, "Setup32",
       "thirty-two"},
      {"64-bit setup, 32-bit view", Platform::HKeyLocalMachine, machine, TRegistryView::Bits32, "Setup64",
       two ? "" : "sixty-four"},
      {"32-bit setup, 64-bit view", Platform::HKeyLocalMachine, machine, TRegistryView::Bits64, "Setup32",
       two ? "" : "thirty-two"},
      {"64-bit setup, 64-bit view", Platform::HKeyLocalMachine, machine, TRegistryView::Bits64, "Setup64",
       "sixty-four"},
      {"the user's key, 32-bit view", Platform::HKeyCurrentUser, Key, TRegistryView::Bits32, "User", "user"},
      {"the user's key, 64-bit view", Platform::HKeyCurrentUser, Key, TRegistryView::Bits64, "User", "user"},
  };
  for (const Case& c : cases) {
    TRegistry registry;
    registry.RootKey = c.root;
    registry.View = c.view;
    ASSERT_TRUE(registry.OpenKeyReadOnly(c.path)) << c.what;
    EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.what;
  }
  if (!two) return;
  TRegistry registry;
  registry.RootKey = Platform::HKeyLocalMachine;
  registry.View = TRegistryView::Bits64;
  ASSERT_TRUE(registry.OpenKeyReadOnly(node)) << "the 32-bit view is below Wow6432Node";
  EXPECT_EQ(registry.ReadString("Setup32"), "thirty-two");
  EXPECT_EQ(registry.ReadString("Setup64"), "");
}

}  // namespace
