// An installer entry launched as the install dialogs launch it, in a build
// of the menu program with a test-only action kind for that: the idle wait
// returns while the program runs on, the program outlives the menu, and the
// exit wait holds the chain until the program has ended.
#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

std::string LaunchIni(const std::string& exePath, const char* wait) {
  return std::string(
             "[PelmoraMain]\nFirstAction=Launch\n[PelmoraActionsList]\nA=Launch\nB=After\n"
             "[PelmoraAction_Launch]\nType=TestLaunchInstaller\nName=Launch\nExePath=") +
         exePath + "\nWait=" + wait +
         "\nNext=After\n"
         "[PelmoraAction_After]\nType=ExecuteProgram\nName=After\nExePath=after.exe\nActionAfter=Exit\n";
}

TEST(ActionsInstallerLaunchE2E, WithoutWaitTheMenuGoesOnOnceTheProgramIsIdleAndEndsBeforeIt) {
  Medium medium("launch idle");
  medium.Exe = medium.AddProgram(Rig::TestProgram("testprog_pelmora_launch"), "Pelmora.exe");
  medium.MakeDir("Setup Files");
  medium.AddRecorder("Setup Files\\setup idle.exe", "busy=300\nlifetime=60000\n", "testprog_idle");
  medium.AddRecorder("after.exe");
  medium.WriteFile("Pelmora.ini", LaunchIni("Setup Files\\setup idle.exe", "False"));
  Rig::ScratchMedium elsewhere("launch elsewhere");
  RunToEnd(medium, elsewhere.Dir());

  const std::string log = medium.ReadFile("Setup Files\\setup idle.log");
  const auto setup = medium.Runs("Setup Files\\setup idle.exe");
  const auto after = medium.Runs("after.exe");
  ASSERT_EQ(setup.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(setup[0].CommandLine, "\"Setup Files\\setup idle.exe\"");
  EXPECT_EQ(setup[0].CurrentDir, medium.Dir());
  EXPECT_EQ(setup[0].End, -1) << "the program had ended: the menu waited for its exit";
  // The program is still running although the menu program has ended.
  const size_t pid = log.find("pid=");
  ASSERT_NE(pid, std::string::npos);
  const std::string title = "testprog_idle " + log.substr(pid + 4, log.find('\n', pid) - pid - 4);
  HWND window = Rig::FindWindowOf(0, "TestProgIdle", title.c_str());
  ASSERT_NE(window, nullptr) << "the launched program did not outlive the menu program";
  EXPECT_NE(log.find("idle="), std::string::npos);
  Rig::Close(window);
  Rig::WaitUntil("the launched program to record its end",
                 [&] { return medium.Runs("Setup Files\\setup idle.exe")[0].End >= 0; });
  EXPECT_GE(medium.Runs("Setup Files\\setup idle.exe")[0].End, 0) << "the program did not end when closed";
}

TEST(ActionsInstallerLaunchE2E, WithWaitTheMenuGoesOnOnlyAfterTheProgramHasExited) {
  Medium medium("launch wait");
  medium.Exe = medium.AddProgram(Rig::TestProgram("testprog_pelmora_launch"), "Pelmora.exe");
  medium.AddRecorder("setup.exe", "delay=700\nexit=1\n");
  medium.AddRecorder("after.exe");
  medium.WriteFile("Pelmora.ini", LaunchIni("setup.exe", "True"));
  RunToEnd(medium, medium.Dir());
  const auto setup = medium.Runs("setup.exe");
  const auto after = medium.Runs("after.exe");
  ASSERT_EQ(setup.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_GT(after[0].Start, setup[0].End) << "the chain went on before the program had exited";
}

}  // namespace
