// The edition identifier and key path a packed launcher carries: taken
// over the built-in values only when sound, and used by the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLauncherSystem.h"
#include "LauncherFiles.h"
#include "ProgramImage.h"
#include "launcher/LauncherPacking.h"
#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstaller.h"

namespace {

// Builds launcher images in memory with packed values as resources and checks which key path and
// edition identifier come out. The table goes through TPackedSettings, which starts from the
// built-in values and replaces them in Load. ReadPackedValue, which fills a buffer of the
// caller's, is then tried on its own around the length limit. The last test carries loaded
// settings into an installer run, so Load has to come before Run there.
TEST(PackedSettings, ReplaceTheBuiltInValuesOnlyWhenSound) {
  const TLauncherSettings builtIn = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                     "Lexivane_Standard_ENU_Quellonsoft"};
  struct TRow {
    const char* Comment;
    std::vector<TImageResource> Values;
    const char* ExpectedKeyPath;
    const char* ExpectedEdition;
  };
  // The table keeps a pointer into this string, so it has to outlive the rows and stay unchanged.
  const std::string longest(MaxPackedValueLength, 'k');
  // The two values are judged separately: a row that packs just the edition identifier keeps the
  // built-in key path. Of two languages, 1031 wins over 0, so the lower number has no precedence.
  // The count 9 in the row with a NUL inside is needed (3 + 1 + 5 characters), as a string made
  // from the bare literal would end at "X_Y".
  const TRow rows[] = {
      {"none packed", {}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"both packed",
       {{10, "KEYPATH", 0, Stored("SOFTWARE\\\"Example\\Lexivane\"\\System")},
        {10, "EDITIONID", 0, Stored("Lexivane_Pro_DEU_Example")}},
       "SOFTWARE\\\"Example\\Lexivane\"\\System",
       "Lexivane_Pro_DEU_Example"},
      {"only the edition identifier", {{10, "EDITIONID", 0, Stored("X_Y_FRA_Z")}}, builtIn.StoredKeyPath, "X_Y_FRA_Z"},
      {"the longest value", {{10, "KEYPATH", 0, Stored(longest)}}, longest.c_str(), builtIn.EditionIdentifier},
      {"the first of two languages",
       {{10, "EDITIONID", 1031, Stored("First_E_DEU_D")}, {10, "EDITIONID", 0, Stored("Second_E_DEU_D")}},
       builtIn.StoredKeyPath,
       "First_E_DEU_D"},
      // Unsound ones: the built-in value.
      {"one character too long",
       {{10, "KEYPATH", 0, Stored(longest + "k")}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
      {"empty", {{10, "EDITIONID", 0, Stored("")}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"no data at all", {{10, "EDITIONID", 0, ""}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"without its NUL", {{10, "EDITIONID", 0, "X_Y_FRA_Z"}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"a NUL inside",
       {{10, "EDITIONID", 0, Stored(std::string("X_Y\0FRA_Z", 9))}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
      {"a line break inside",
       {{10, "KEYPATH", 0, Stored("SOFTWARE\\A\r\nB")}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    std::string bytes = ProgramImage(Launcher(row.Values)).Bytes;
    TStringFile file(bytes);
    // A new object for each row, so a value loaded by an earlier row cannot make a later one pass.
    TPackedSettings settings(builtIn);
    settings.Load(file);
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(row.ExpectedKeyPath, settings.Settings.StoredKeyPath);
    EXPECT_STREQ(row.ExpectedEdition, settings.Settings.EditionIdentifier);
  }
}

TEST(PackedSettings, AValueIsReadOnlyWhenItFitsTheBuffer) {
  // The buffer on the heap, of exactly the documented size, so that the
  // sanitizer sees a read past it.
  for (size_t length : {size_t{1}, size_t{MaxPackedValueLength}, size_t{MaxPackedValueLength} + 1}) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    std::string bytes = ProgramImage(Launcher({{10, "KEYPATH", 0, Stored(std::string(length, 'k'))}})).Bytes;
    TStringFile file(bytes);
    TResourceDirectory directory(file);
    ASSERT_TRUE(directory.Open());
    // Room for 255 characters and the NUL. The '-' filling exposes a missing NUL: a value of one
    // 'k' would then read as "k---" and so on.
    std::vector<char> buffer(MaxPackedValueLength + 1, '-');
    TPackedValueState state = ReadPackedValue(directory, file, "KEYPATH", buffer.data());
    EXPECT_EQ(length <= MaxPackedValueLength ? TPackedValueState::Sound : TPackedValueState::Unsound, state);
    // After Unsound the buffer's content is not checked, so callers should not count on it.
    if (state == TPackedValueState::Sound) EXPECT_EQ(std::string(length, 'k'), buffer.data());
  }
}

TEST(PackedSettings, ALauncherRunWritesThePackedValues) {
  const TLauncherSettings builtIn = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                     "Lexivane_Standard_ENU_Quellonsoft"};
  TFakeLauncherSystem system;
  system.Payload = SetupProgram;
  system.OwnFile = ProgramImage(Launcher({{10, "EDITIONID", 0, Stored("Lexivane_Pro_DEU_Example")},
                                          {10, "KEYPATH", 0, Stored("SOFTWARE\\\"Example\\Lexivane\"\\System")},
                                          {10, "PAYLOADSHA256", 0, Sha256Of(SetupProgram)}}))
                       .Bytes;
  TPackedSettings settings(builtIn);
  settings.Load(system);
  TQuellonInstaller installer(system, settings.Settings);
  EXPECT_EQ(0, installer.Run());
  EXPECT_EQ(std::vector<std::string>{"SOFTWARE\\Example\\Lexivane\\System"}, system.RegistryWrites);
  EXPECT_EQ("Lexivane_Pro_DEU_Example", system.Registry["SOFTWARE\\Example\\Lexivane\\System|VersionID"]);
  EXPECT_EQ(SetupProgram, system.InstallerContentAtRun);
}

}  // namespace
