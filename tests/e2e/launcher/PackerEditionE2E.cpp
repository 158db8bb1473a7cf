// The edition identifier and key path given to the packer, as a packed
// launcher then writes them.
#include "LauncherFixture.h"

namespace {

// The "VersionID" value under a key of HKEY_LOCAL_MACHINE: its text, or
// "(none)".
std::string VersionIdUnder(const std::string& key) {
  // A missing key, a missing value and a value of another type all give "(none)", so a test can
  // compare one string for both presence and text.
  TOwned<RegistryKey> opened;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.Receive()) != ERROR_SUCCESS)
    return "(none)";
  char data[512] = "";
  DWORD size = sizeof(data) - 1, type = 0;
  if (RegQueryValueExA(opened.Get(), "VersionID", nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return "(none)";
  // The size test comes first because an empty value would otherwise read the byte before the
  // buffer. Size 4 with a final NUL gives 3 characters; size 3 without one also gives 3.
  return std::string(data, size > 0 && data[size - 1] == '\0' ? size - 1 : size);
}

// Another company's key, removed before and after.
class PackerEditionE2E : public LauncherFixture {
 protected:
  void SetUp() override {
    LauncherFixture::SetUp();
    // Removes the subkeys too. The key is usually absent at this point, and the error for that is
    // ignored.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, Company);
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, Company);
    LauncherFixture::TearDown();
  }
  static constexpr const char* Company = "SOFTWARE\\QuellonPackTest";
};

TEST_F(PackerEditionE2E, APackedLauncherWritesTheEditionAndKeyPathItWasGiven) {
  const std::string output = Medium + "\\QuellonInstaller.exe";
  const std::string key = std::string(Company) + "\\Lexivane\\System";
  // Names the built launcher as input, not the output, so packing with it after the rows starts
  // again without the values they stored.
  const std::string arguments =
      PackArguments(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER), output);
  struct TRow {
    const char* Comment;
    std::string Options;  // after the three files, packing the last output again
    const char* ExpectedUnderKey;
  };
  // Values are carried from row to row inside the packed launcher, so the order matters: the third
  // row expects the identifier that the second one stored.
  const TRow rows[] = {
      {"both values", " --edition-id Lexivane_Pro_DEU_Example --key-path " + Rig::Quoted(key),
       "Lexivane_Pro_DEU_Example"},
      // Repacked with the identifier alone: the key path packed before stays.
      {"the identifier alone", " --edition-id Lexivane_Home_FRA_Example", "Lexivane_Home_FRA_Example"},
      // Repacked without values: both stay.
      {"no values", "", "Lexivane_Home_FRA_Example"},
  };
  std::string launcher = Rig::WindowsPath(QUELLON_TEST_LAUNCHER);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    // Rows two and three expect the same text, so a value left from the second run would let the
    // third pass even if its launcher wrote nothing.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, Company);
    Rig::Outcome packed =
        RunPacker(PackArguments(launcher, Rig::WindowsPath(QUELLON_TEST_RECORDER), output) + row.Options);
    ASSERT_EQ(0u, packed.ExitCode) << Rig::Describe(packed);
    // From the second row on, the packer reads and overwrites the same file.
    launcher = output;
    DeleteFileA(Record.c_str());
    // The row's index, giving Temp0, Temp1 and Temp2. It needs the loop variable to be a reference
    // into the array; a copy would have an unrelated address.
    Rig::Outcome outcome = RunLauncher(output, MakeFolder("Temp" + std::to_string(&row - rows)));
    EXPECT_EQ(0u, outcome.ExitCode);
    EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the packed setup program did not run";
    EXPECT_EQ(row.ExpectedUnderKey, VersionIdUnder(key));
    EXPECT_FALSE(ReadVersionId().Exists) << "written under the built-in key too: " << ReadVersionId().Text;
  }
  // A launcher packed without values writes the built-in ones, as before.
  Rig::Outcome packed = RunPacker(arguments);
  ASSERT_EQ(0u, packed.ExitCode) << Rig::Describe(packed);
  // Clears what the last row wrote, so that "(none)" below speaks for this launcher alone.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, Company);
  EXPECT_EQ(0u, RunLauncher(output, MakeFolder("TempBuiltIn")).ExitCode);
  EXPECT_EQ(QUELLON_TEST_EDITION, ReadVersionId().Text);
  EXPECT_EQ("(none)", VersionIdUnder(key));
}

TEST_F(PackerEditionE2E, RefusesValuesTheLauncherCannotUseAndWritesNothing) {
  const std::string output = Medium + "\\Packed.exe";
  const std::string files =
      PackArguments(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER), output);
  struct TRow {
    const char* Comment;
    std::string Options;
    const char* ExpectedMessage;
  };
  // The long path is 9 characters of "SOFTWARE\" plus 250, so 259 against a limit of 255. The
  // unknown option is the beginning of a real one, which shows that shortened names are not
  // accepted.
  const TRow rows[] = {
      {"an empty value", " --edition-id \"\"", "QuellonPack: --edition-id needs a value that is not empty"},
      {"a value too long", " --key-path SOFTWARE\\" + std::string(250, 'k'),
       "QuellonPack: --key-path is 259 characters long; the launcher takes at most 255"},
      {"an unknown option", " --edition Lexivane_Pro_DEU_Example", "QuellonPack: unknown option --edition"},
      {"an option without value", " --key-path", "QuellonPack: --key-path needs a value"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    Rig::Outcome packed = RunPacker(files + row.Options);
    ASSERT_TRUE(packed.Ended) << Rig::Describe(packed);
    // Refused values count as wrong arguments, hence 2 with the usage text, although all three
    // files are good.
    EXPECT_EQ(2u, packed.ExitCode) << Rig::Describe(packed);
    EXPECT_NE(std::string::npos, packed.Output.find(row.ExpectedMessage)) << packed.Output;
    EXPECT_NE(std::string::npos, packed.Output.find("usage: QuellonPack")) << packed.Output;
    EXPECT_TRUE(Rig::FolderEntries(Medium).empty()) << Rig::FolderEntries(Medium)[0];
  }
}

}  // namespace
