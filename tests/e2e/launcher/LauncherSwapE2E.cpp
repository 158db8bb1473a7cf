// The launcher's file swapped while it runs: started suspended, its file
// renamed and another launcher put at its path, as a program of the user
// could do to a launcher on a medium the user can write. The launcher runs
// what its own image carries, with its own values.
#include "LauncherFixture.h"

namespace {

class LauncherSwapE2E : public LauncherFixture {};

TEST_F(LauncherSwapE2E, ALauncherWhoseFileIsSwappedRunsItsOwnPayloadWithItsOwnValues) {
  const std::string launcher = Medium + "\\Setup.exe";
  const std::string other = Scratch + "Other.exe";
  const std::string built = Rig::WindowsPath(QUELLON_TEST_LAUNCHER);
  // The other launcher carries another program (the packer, which fails
  // without arguments): started, it ends in the executing message.
  const std::string otherProgram = Rig::WindowsPath(QUELLON_TEST_PACKER);
  struct TPack {
    std::string Output, Payload, Edition;
  };
  const TPack packs[] = {{launcher, Rig::WindowsPath(QUELLON_TEST_RECORDER), "Genuine_E_ENU_X"},
                         {other, otherProgram, "Swapped_E_ENU_X"}};
  for (const TPack& pack : packs) {
    Rig::Outcome packed = RunPacker(PackArguments(built, pack.Payload, pack.Output) + " --edition-id " + pack.Edition);
    ASSERT_EQ(0u, packed.ExitCode) << Rig::Describe(packed);
  }
  const std::string temp = MakeFolder("Temp");
  Rig::ScopedEnvironment environment("TMP", temp);
  environment.Set("TEMP", temp);
  environment.Set("QUELLON_TEST_RECORD", Record);

  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  std::string commandLine = Rig::Quoted(launcher);
  ASSERT_TRUE(CreateProcessA(launcher.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             Medium.c_str(), &startup, &process))
      << GetLastError();
  const bool swapped =
      MoveFileA(launcher.c_str(), (launcher + ".old").c_str()) && CopyFileA(other.c_str(), launcher.c_str(), TRUE);
  ResumeThread(process.hThread);
  // A launcher that runs the other payload stops at its message box.
  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  DWORD exitCode = 1;
  if (!ended) TerminateProcess(process.hProcess, 9);
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  ASSERT_TRUE(swapped) << GetLastError();
  EXPECT_TRUE(ended) << "the launcher stopped at a message: it ran the other launcher's payload";
  EXPECT_EQ(0u, exitCode);
  EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "its own setup program did not run";
  EXPECT_EQ("Genuine_E_ENU_X", ReadVersionId().Text);
  EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
}

}  // namespace
