// The launcher's Win32 layer in process under Windows: the start through
// the shell and its wait, the held folder and file, the rights of the
// private folder and what the token says.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/launcher/Win32LauncherSystem.h"
#include "tests/rig/Rig.h"

namespace {

std::u16string U16(const std::string& ansi) { return std::u16string(ansi.begin(), ansi.end()); }

class Win32Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    Scratch = std::make_unique<Rig::ScratchFolder>(Rig::TempFolder() + "quellon-win32-" +
                                                   std::to_string(GetCurrentProcessId()));
    Record = Scratch->Path("record.txt");
  }
  // A copy of the recorder in the scratch folder, written through the
  // launcher's own file functions.
  std::string ExtractRecorder(TWin32LauncherSystem& system, const std::string& folder) {
    const std::string program = folder + "\\Installer.exe";
    const std::string image = Rig::ReadWholeFile(Rig::TestProgram("LauncherRecorder"));
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(TCreateResult::Created, system.CreateNewFile(U16(program).c_str()));
    EXPECT_TRUE(system.WriteNewFile(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_TRUE(system.CloseNewFile());
    return program;
  }

  std::unique_ptr<Rig::ScratchFolder> Scratch;
  std::string Record;
};

// A descriptor this process can certainly use under Wine and Windows alike.
const char* const Ordinary = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)";

bool Renames(const std::string& from, const std::string& to) {
  if (!MoveFileA(from.c_str(), to.c_str())) return false;
  MoveFileA(to.c_str(), from.c_str());
  return true;
}

bool OpensForWriting(const std::string& path) {
  TOwned<FileHandle> file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
  return file.Valid();
}

TEST_F(Win32Launcher, ShellStartRunsTheProgramInTheGivenFolderAndWaitsForItsExitCode) {
  struct TRow {
    const char* Comment;
    const char* ExitCode;
  };
  const TRow rows[] = {{"success", "0"}, {"a failing setup program's code comes back", "3010"}};
  TWin32LauncherSystem system;
  const std::string program = ExtractRecorder(system, Scratch->MakeDir("shell start"));
  const std::string folder = Scratch->MakeDir("its folder");
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    DeleteFileA(Record.c_str());
    Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", Record);
    environment.Set("QUELLON_TEST_EXIT", row.ExitCode);

    ASSERT_EQ(TStartResult::Started, system.StartProgramWithConsent(U16(program).c_str(), U16(folder).c_str()));
    uint32_t exitCode = 12345;
    ASSERT_TRUE(system.WaitForProgram(exitCode));

    EXPECT_EQ(static_cast<uint32_t>(std::stoul(row.ExitCode)), exitCode);
    std::map<std::string, std::string> record = Rig::ReadRecord(Record);
    ASSERT_FALSE(record.empty()) << "the program did not run to its end before the wait returned";
    EXPECT_EQ(0, lstrcmpiA(program.c_str(), record["self"].c_str())) << record["self"];
    EXPECT_EQ(0, lstrcmpiA(folder.c_str(), record["folder"].c_str())) << record["folder"];
  }
}

TEST_F(Win32Launcher, ShellStartOfAMissingProgramFailsWithoutABoxOfItsOwn) {
  // With its own error box the shell would block here until the time limit.
  TWin32LauncherSystem system;
  const std::string missing = Scratch->Path("no such program.exe");
  EXPECT_EQ(TStartResult::Failed, system.StartProgramWithConsent(U16(missing).c_str(), U16(Scratch->Dir()).c_str()));
  uint32_t exitCode = 0;
  EXPECT_FALSE(system.WaitForProgram(exitCode)) << "a wait without a started program";
}

TEST_F(Win32Launcher, HeldFolderCannotBeRenamedUntilItIsRemoved) {
  struct TRow {
    const char* Comment;
    bool Hold;
  };
  const TRow rows[] = {{"held", true}, {"not held: renaming works, as for any folder", false}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TWin32LauncherSystem system;
    const std::string folder = Scratch->Path("qi-private");
    ASSERT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary, row.Hold));
    // Files can still be made and removed in it.
    const std::string file = folder + "\\Installer.exe";
    ASSERT_EQ(TCreateResult::Created, system.CreateNewFile(U16(file).c_str()));
    EXPECT_TRUE(system.CloseNewFile());
    EXPECT_EQ(!row.Hold, Renames(folder, Scratch->Path("elsewhere")));
    EXPECT_TRUE(system.RemoveFile(U16(file).c_str()));
    EXPECT_EQ(!row.Hold, Renames(folder, Scratch->Path("elsewhere")));
    // Let go for its removal.
    EXPECT_TRUE(system.RemoveFolder(U16(folder).c_str())) << GetLastError();
    EXPECT_FALSE(Rig::FileExists(folder));
  }
}

TEST_F(Win32Launcher, FolderIsCreatedOnlyWithItsOwnRightsAndNeverReused) {
  TWin32LauncherSystem system;
  const std::string folder = Scratch->Path("qi-private");
  // A descriptor the system cannot take: no folder at all.
  EXPECT_EQ(TCreateResult::Failed, system.CreatePrivateFolder(U16(folder).c_str(), "D:P(A;;XX;;;ZZ)", false));
  EXPECT_FALSE(Rig::FileExists(folder));
  ASSERT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary, false));
  EXPECT_EQ(TCreateResult::AlreadyExists, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary, false));
  // The long form of a path.
  const std::string inside = "\\\\?\\" + folder + "\\inner";
  EXPECT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(inside).c_str(), Ordinary, true));
  EXPECT_TRUE(Rig::FileExists(folder + "\\inner"));
  EXPECT_TRUE(system.RemoveFolder(U16(inside).c_str()));
  EXPECT_TRUE(system.RemoveFolder(U16(folder).c_str()));
}

TEST_F(Win32Launcher, HeldFileCannotBeWrittenOrRemovedButCanBeStarted) {
  TWin32LauncherSystem system;
  const std::string program = ExtractRecorder(system, Scratch->MakeDir("held"));
  ASSERT_TRUE(system.HoldFile(U16(program).c_str())) << GetLastError();
  EXPECT_FALSE(OpensForWriting(program));
  EXPECT_FALSE(DeleteFileA(program.c_str()));
  EXPECT_FALSE(Renames(program, program + ".old"));

  Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", Record);
  ASSERT_EQ(TStartResult::Started, system.StartProgram(U16(Rig::Quoted(program)).c_str(), nullptr, nullptr));
  system.ReleaseHeldFile();
  uint32_t exitCode = 1;
  EXPECT_TRUE(system.WaitForProgram(exitCode));
  EXPECT_EQ(0u, exitCode);
  EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the held program did not run";
  // Let go: the file is an ordinary file again.
  EXPECT_TRUE(OpensForWriting(program));
  EXPECT_TRUE(system.RemoveFile(U16(program).c_str()));
}

TEST_F(Win32Launcher, TokenFactsNameTheUser) {
  TWin32LauncherSystem system;
  TTokenFacts token;
  ASSERT_TRUE(system.ReadTokenFacts(token));
  EXPECT_EQ(0, std::string(token.UserSid).compare(0, 4, "S-1-")) << token.UserSid;
  // What this system says, for the record: Wine runs everyone as an
  // administrator.
  std::printf("elevated=%d integrity_levels=%d user=%s\n", token.Elevated, token.HasIntegrityLevels, token.UserSid);
  char sddl[SecurityDescriptorCapacity];
  ASSERT_TRUE(PrivateFolderSecurity(token, sddl, sizeof(sddl)));
  // The descriptor chosen for this token is one the system takes.
  const std::string folder = Scratch->Path("qi-token");
  EXPECT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), sddl, true)) << sddl;
  EXPECT_TRUE(system.RemoveFolder(U16(folder).c_str()));
}

}  // namespace
