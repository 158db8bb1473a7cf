// The menu program started for real: finding its configuration file,
// reporting what is wrong with it, and running a chain of actions.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"

namespace {

using Rig::MessageBoxView;

// Runs the menu program from a scratch folder holding a copy of it and, except in the first test,
// a configuration file written for the case. Each test then answers the boxes that appear,
// compares what they showed, and waits for the exit code. The Process is declared after its
// medium, so it is destroyed first and no longer runs when the folder is removed. This limit
// applies to the wait for the exit.
const DWORD ExitWait = 20000;

TEST(SpineE2E, MissingIniShowsTheErrorDialogAndExitsWithZero) {
  Rig::ScratchMedium medium("missing ini");
  const std::string exe = medium.AddProgram(Rig::PelmoraExe(), "Pelmora.exe");
  Rig::Process program(exe, medium.Dir());
  const MessageBoxView box = Rig::AnswerMessageBox(program.Pid());
  EXPECT_EQ(box.Caption, "Error");
  EXPECT_EQ(box.Text, "INI file not found.");
  EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.HasIcon);
  // Neither 0 nor 1, the codes expected in these tests, so a code that was never filled in cannot
  // pass for a result.
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(ExitWait, &code));
  EXPECT_EQ(code, 0u);
}

TEST(SpineE2E, ARenamedProgramReadsItsOwnIniFromAnotherWorkingDirectory) {
  Rig::ScratchMedium medium("renamed");
  const std::string exe = medium.AddProgram(Rig::PelmoraTestBuildExe(), "Setup Menu.exe");
  // A Pelmora.ini beside it must not be read.
  medium.WriteFile("Pelmora.ini", "[PelmoraMain]\nFirstAction=Wrong\n");
  // Written with \r\n, while the other scripts here use a bare \n, so both line endings are
  // covered.
  medium.WriteFile("Setup Menu.ini",
                   "[PelmoraMain]\r\nFirstAction=Where\r\n[PelmoraActionsList]\r\nA=Where\r\n"
                   "[PelmoraAction_Where]\r\nType=TestMessage\r\nName=Where\r\nText=cwd:\r\n"
                   "ShowCurrentDir=True\r\nNext=Exit\r\n");
  Rig::ScratchMedium elsewhere("elsewhere");
  Rig::Process program(exe, elsewhere.Dir());
  const MessageBoxView box = Rig::AnswerMessageBox(program.Pid());
  EXPECT_EQ(box.Caption, "TestMessage");
  // The action joins its Text and the folder with one space. The program was started in elsewhere,
  // so without its own change of folder the box would name that one.
  EXPECT_EQ(box.Text, "cwd: " + medium.Dir()) << "the program's folder becomes the current directory";
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(ExitWait, &code));
  EXPECT_EQ(code, 0u);
}

TEST(SpineE2E, AnErrorWhileLoadingShowsTheApplicationErrorReportAndExitsWithOne) {
  Rig::ScratchMedium medium("load error");
  const std::string exe = medium.AddProgram(Rig::PelmoraTestBuildExe(), "Pelmora.exe");
  // Broken is listed but no action leads to it, as Hello goes on to Exit. The report must still be
  // the first box, which shows that the listed actions are loaded before the first one runs.
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\nFirstAction=Hello\n[PelmoraActionsList]\nA=Hello\nB=Broken\n"
                   "[PelmoraAction_Hello]\nType=TestMessage\nName=Hello\nText=must not run\nNext=Exit\n"
                   "[PelmoraAction_Broken]\nType=TestFailOnLoad\nName=Broken\n");
  Rig::Process program(exe, medium.Dir());
  const MessageBoxView box = Rig::AnswerMessageBox(program.Pid());
  EXPECT_EQ(box.Caption, "Application Error");
  EXPECT_NE(box.Text.find("EOSError"), std::string::npos) << box.Text;
  // The action builds this message from its Name key, so the report also tells which action
  // failed.
  EXPECT_NE(box.Text.find("Cannot build the test dialog Broken"), std::string::npos) << box.Text;
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(ExitWait, &code));
  EXPECT_EQ(code, 1u);
}

TEST(SpineE2E, AChainRunsUntilAnUnregisteredTypeWordEndsIt) {
  Rig::ScratchMedium medium("chain");
  const std::string exe = medium.AddProgram(Rig::PelmoraTestBuildExe(), "Pelmora.exe");
  // One spells its type in lower case and must still run. Odd has an unregistered type and no
  // Next, and nothing leads to Three, whose box would keep the program from exiting in time.
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\nFirstAction=One\n[PelmoraActionsList]\nA=One\nB=Two\nC=Odd\nD=Three\n"
                   "[PelmoraAction_One]\nType=testmessage\nName=One\nText=first\nNext=Two\n"
                   "[PelmoraAction_Two]\nType=TestMessage\nName=Two\nText=second\nNext=Odd\n"
                   "[PelmoraAction_Odd]\nType=NoSuchKind\nName=Odd\n"
                   "[PelmoraAction_Three]\nType=TestMessage\nName=Three\nText=never\nNext=Exit\n");
  Rig::Process program(exe, medium.Dir());
  EXPECT_EQ(Rig::AnswerMessageBox(program.Pid()).Text, "first");
  // Answering the first box lets One hand over to Two, so this call must meet the second box.
  EXPECT_EQ(Rig::AnswerMessageBox(program.Pid()).Text, "second");
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(ExitWait, &code)) << "the run must end at the unregistered kind";
  EXPECT_EQ(code, 0u);
}

}  // namespace
