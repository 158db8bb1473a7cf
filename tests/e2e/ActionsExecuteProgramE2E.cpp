// "ExecuteProgram" in the real menu program: the command lines the started
// programs see, their folder and environment, one program after the other,
// and a program that cannot be started.
#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

TEST(ActionsExecuteProgramE2E, ProgramsGetExactCommandLinesAndRunOneAfterTheOther) {
  Medium medium("execute chain");
  medium.MakeDir("Sub Dir");
  medium.MakeDir("tools");
  // The first program takes its time; the second must not start before it
  // has exited.
  const std::string first = medium.AddRecorder("Sub Dir\\first one.exe", "delay=700\nexit=5\nenv=PELMORA_E2E_ENV\n");
  const std::string second = medium.AddRecorder("tools\\second.exe", "env=PELMORA_E2E_ENV\n");
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\r\nFirstAction=First\r\n"
                   "[PelmoraActionsList]\r\nA=First\r\nB=Second\r\n"
                   "[PelmoraAction_First]\r\nType=ExecuteProgram\r\nName=First\r\nExePath=" +
                       first +
                       "\r\nActionAfter=Second\r\n"
                       "[PelmoraAction_Second]\r\nType=ExecuteProgram\r\nName=Second\r\n"
                       "ExePath=tools\\second.exe\r\nExeParameters=/x  \"a b\" %TEMP%\r\nActionAfter=Exit\r\n");
  // Started from another folder: the relative path still resolves against
  // the medium, which is also the programs' current folder.
  Rig::ScratchMedium elsewhere("execute elsewhere");
  {
    Rig::ScopedEnvironment environment("PELMORA_E2E_ENV", "from the rig");
    RunToEnd(medium, elsewhere.Dir());
  }

  const auto firstRuns = medium.Runs("Sub Dir\\first one.exe");
  const auto secondRuns = medium.Runs("tools\\second.exe");
  ASSERT_EQ(firstRuns.size(), 1u);
  ASSERT_EQ(secondRuns.size(), 1u);
  EXPECT_EQ(firstRuns[0].CommandLine, "\"" + first + "\"") << "no parameters: the quoted path alone";
  EXPECT_EQ(secondRuns[0].CommandLine, "\"tools\\second.exe\" /x  \"a b\" %TEMP%")
      << "the path as written, one space, the parameters verbatim";
  for (const auto* run : {&firstRuns[0], &secondRuns[0]}) {
    EXPECT_EQ(run->CurrentDir, medium.Dir());
    EXPECT_EQ(run->Show, "1");
    ASSERT_EQ(run->Environment.size(), 1u);
    EXPECT_EQ(run->Environment[0].second, "from the rig") << "the menu program's environment is inherited";
  }
  EXPECT_GT(secondRuns[0].Start, firstRuns[0].End) << "the second program started before the first had exited";
}

TEST(ActionsExecuteProgramE2E, AProgramThatCannotStartIsSkippedWithoutAMessage) {
  Medium medium("execute missing");
  medium.AddRecorder("after.exe");
  medium.WriteFile("readme.txt", "a document, not a program");
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\nFirstAction=Missing\n"
                   "[PelmoraActionsList]\nA=Missing\nB=Document\nC=After\n"
                   "[PelmoraAction_Missing]\nType=ExecuteProgram\nName=Missing\nExePath=no such program.exe\n"
                   "ActionAfter=Document\n"
                   "[PelmoraAction_Document]\nType=ExecuteProgram\nName=Document\nExePath=readme.txt\n"
                   "ActionAfter=After\n"
                   "[PelmoraAction_After]\nType=ExecuteProgram\nName=After\nExePath=after.exe\nActionAfter=Exit\n");
  Rig::Process program(medium.Exe, medium.Dir());
  ASSERT_TRUE(Rig::NoWindowUntilExit(program, ExitWait)) << "a failed start showed a window, or the chain hung";
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(0, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(medium.Runs("after.exe").size(), 1u) << "the chain did not go on after the failed starts";
}

}  // namespace
