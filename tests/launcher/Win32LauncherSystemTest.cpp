// The launcher's Win32 layer in process under Windows: the start through
// the shell and its wait, the held folder and file, the rights of the
// private folder and what the token says.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "LauncherTestPaths.h"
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
    const std::string image = Rig::ReadWholeFile(Rig::WindowsPath(QUELLON_TEST_RECORDER));
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(TCreateResult::Created, system.CreateNewFile(U16(program).c_str()));
    EXPECT_TRUE(system.WriteNewFile(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_TRUE(system.CloseNewFile());
    return program;
  }

  std::unique_ptr<Rig::ScratchFolder> Scratch;
  std::string Record;
};

const char* const UserOnly = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)";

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

}  // namespace
