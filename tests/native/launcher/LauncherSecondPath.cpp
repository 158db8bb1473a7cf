// What the launcher checked through a handle it does not use again through
// a path that may lead elsewhere by then: the program started is the file
// it wrote, and the elevated copy started by the launcher's path runs only
// as the same launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLauncherSystem.h"
#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstaller.h"

namespace {

TEST(LauncherSecondPath, AProgramIsStartedOnlyFromTheFileItWroteWhereThePlainPathLeadsElsewhere) {
  // The temporary folder is a link to a folder whose name ends in a dot.
  // On Windows the held folder's final path keeps the dot, and the start
  // by the plain form loses it: it leads to the twin folder without the
  // dot, which another program of the user fills with a program under the
  // private folder's name while the payload is copied. Short paths start by
  // the full path, long ones by the name in the current folder.
  struct TRow {
    const char* Comment;
    uint32_t TempPadding;  // characters added to the twin folders' names
  };
  const TRow rows[] = {{"plain start", 0}, {"start from the current folder", 230}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    const std::string temp = "C:\\Users\\Ann\\AppData\\Local\\Temp";
    const std::string twin = "C:\\" + std::string(row.TempPadding, 'x') + "x";
    system.AddFolder(twin + ".");
    system.AddFolder(twin);
    system.Files.erase(temp);
    system.Links[temp] = twin + ".";
    const std::string real = twin + ".\\qi-208h44ok2kb1e";
    const std::string planted = twin + "\\qi-208h44ok2kb1e\\Installer.exe";
    system.WhileCopying = [&](TFakeLauncherSystem& fake) { fake.AddFile(planted, "the other program"); };
    const auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);

    EXPECT_EQ(1, installer.Run());

    EXPECT_EQ(std::vector<std::string>{LauncherTexts::ExecuteMessage}, system.ErrorBoxes);
    ASSERT_EQ(1u, system.ComparedFiles.size());
    EXPECT_EQ(planted, system.ComparedFiles[0]);
    EXPECT_TRUE(system.CommandLines.empty()) << "started: " << system.CommandLines[0];
    // The genuine folder is gone, the planted program untouched.
    EXPECT_EQ(0u, system.Files.count(real));
    EXPECT_EQ("the other program", system.Files[planted].Content);
    EXPECT_EQ("D:\\Medium", system.CurrentFolder);
    EXPECT_TRUE(system.HeldFile.empty());
  }
}

TEST(LauncherSecondPath, NoElevatedCopyRunsForAnElevatedTokenNorForAnotherLauncher) {
  // The elevated copy is started by the launcher's path, which may lead to
  // another launcher by then: it runs only with the digest of its own
  // payload given, and writes nothing before. An elevated token that is
  // still told elevation is required would only be asked again.
  const std::u16string plain = u"\"D:\\Medium\\QuellonInstaller.exe\"";
  const std::string other(64, 'a');
  struct TRow {
    const char* Comment;
    bool Elevated;
    std::u16string CommandLine;
    bool WritesRegistry;
  };
  const TRow rows[] = {
      {"an elevated token still told elevation is required", true, plain, true},
      {"the elevated copy of another launcher", true, plain + u" /QuellonElevated:" + Utf16(other), false},
      {"an elevated copy's argument without a digest", true, plain + u" /QuellonElevated", true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.Token.Elevated = row.Elevated;
    system.StartNeedsElevation = true;
    system.StillNeedsElevation = true;
    system.CommandLine = row.CommandLine;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(std::vector<std::string>{LauncherTexts::ExecuteMessage}, system.ErrorBoxes);
    EXPECT_TRUE(system.ShellStarts.empty());
    EXPECT_EQ(row.WritesRegistry, !system.RegistryWrites.empty());
  }
}

}  // namespace
