// The process runner with real processes: exact command lines, inherited
// folder and environment, the exit wait and the idle wait, failed starts,
// and the message loop kept alive (and re-entered) while it waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "actions/ThreadExec.h"
#include "platform/Platform.h"

namespace {

std::string OwnDir() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir = path;
  return dir.substr(0, dir.find_last_of('\\'));
}

// The test programs are built beside this test program.
std::string TestProgram(const std::string& name) { return OwnDir() + "\\programs\\" + name + ".exe"; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The value of the last "key=" line of a record, or "(none)".
std::string Last(const std::string& record, const std::string& key) {
  const std::string text = "\n" + record;
  const size_t at = text.rfind("\n" + key + "=");
  if (at == std::string::npos) return "(none)";
  const size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

class Win32RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application = new TApplication();
    Application->Initialize();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    Dir = std::string(temp) + "runner test " + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(Dir.c_str(), nullptr);
    char cwd[MAX_PATH * 2];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    SavedDir = cwd;
  }
  void TearDown() override {
    SetCurrentDirectoryA(SavedDir.c_str());
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((Dir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileA((Dir + "\\" + data.cFileName).c_str());
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    RemoveDirectoryA(Dir.c_str());
    delete Application;
    Application = nullptr;
  }
  // Copies a test program into the scratch folder with its settings.
  std::string AddProgram(const std::string& source, const std::string& fileName, const std::string& settings) {
    const std::string path = Dir + "\\" + fileName;
    EXPECT_TRUE(CopyFileA(TestProgram(source).c_str(), path.c_str(), FALSE)) << "cannot copy " << source;
    std::ofstream(path.substr(0, path.find_last_of('.')) + ".cfg", std::ios::binary) << settings;
    return path;
  }
  std::string Record(const std::string& program) {
    return ReadText(program.substr(0, program.find_last_of('.')) + ".log");
  }

  std::string Dir;
  std::string SavedDir;
};

TEST_F(Win32RunnerTest, TheProgramGetsTheExactCommandLineOurFolderAndOurEnvironment) {
  struct Case {
    const char* what;
    const char* fileName;
    const char* params;
    const char* expectedTail;  // what follows the quoted path
  };
  const Case cases[] = {
      {"no parameters: the quoted path alone", "rec.exe", "", ""},
      {"a path with spaces, and parameters verbatim", "rec with spaces.exe", "a  \"b c\" d ", " a  \"b c\" d "},
  };
  SetEnvironmentVariableA("PELMORA_RUNNER_TEST", "inherited value");
  ASSERT_TRUE(SetCurrentDirectoryA(Dir.c_str()));
  for (const Case& c : cases) {
    const std::string program = AddProgram("testprog_record", c.fileName, "env=PELMORA_RUNNER_TEST\nexit=0\n");
    ExecuteAndWait(program, c.params, ShowNormal);
    const std::string record = Record(program);
    EXPECT_EQ(Last(record, "cmdline"), "\"" + program + "\"" + c.expectedTail) << c.what;
    EXPECT_EQ(Last(record, "cwd"), Dir) << c.what;
    EXPECT_EQ(Last(record, "env.PELMORA_RUNNER_TEST"), "inherited value") << c.what;
    EXPECT_EQ(Last(record, "show"), "1") << c.what << ": STARTF_USESHOWWINDOW with SW_SHOWNORMAL";
    EXPECT_NE(Last(record, "end"), "(none)") << c.what << ": returned before the program had exited";
  }
  SetEnvironmentVariableA("PELMORA_RUNNER_TEST", nullptr);
}

TEST_F(Win32RunnerTest, EachKindOfWaitEndsWithItsExitCode) {
  struct Case {
    const char* what;
    const char* source;
    const char* settings;
    bool wait;
    bool started;
    uint32_t exitCode;
    bool exitedOnReturn;
  };
  const Case cases[] = {
      {"exit wait: the program's exit code", "testprog_record", "exit=3010\ndelay=300\n", true, true, 3010, true},
      {"exit wait: a GUI program", "testprog_record_gui", "exit=7\n", true, true, 7, true},
      {"idle wait, console program: no input queue, the wait fails", "testprog_record", "delay=3000\n", false, true,
       2147483647u, false},
      {"idle wait, GUI program: returns once its window is up", "testprog_idle", "busy=300\n", false, true, 0, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    // A file of its own per row, so that each row reads only its own record.
    const std::string program = AddProgram(c.source, "row " + std::to_string(++row) + ".exe", c.settings);
    TThreadExec exec(program, "", ShowNormal, c.wait);
    WaitUntilFinished(exec);
    EXPECT_EQ(exec.Started, c.started) << c.what;
    EXPECT_EQ(exec.ExitCode, c.exitCode) << c.what;
    const std::string record = Record(program);
    EXPECT_EQ(Last(record, "end") != "(none)", c.exitedOnReturn) << c.what << "\n" << record;
    if (std::string(c.source) == "testprog_idle") {
      EXPECT_NE(Last(record, "idle"), "(none)") << c.what << ": returned before the program was idle";
      // The program runs on; close its window to end it.
      HWND window = FindWindowA("TestProgIdle", ("testprog_idle " + Last(record, "pid")).c_str());
      ASSERT_NE(window, nullptr) << c.what << ": the program is no longer running";
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
    // Let the program end before its files are removed.
    for (int i = 0; i < 200 && Last(Record(program), "end") == "(none)"; ++i) Sleep(25);
  }
}

TEST_F(Win32RunnerTest, AStartThroughTheShellGivesTheSameProgramFolderAndWaits) {
  // The path taken when a program needs elevation: the shell starts it (the
  // consent prompt itself exists only on Windows). It must see the same
  // command line, folder and show command, and both waits must work on the
  // handle the shell gives back.
  ASSERT_TRUE(SetCurrentDirectoryA(Dir.c_str()));
  const std::string program = AddProgram("testprog_record", "shell started.exe", "exit=3010\ndelay=300\n");
  Platform::TProcessInformation process;
  ASSERT_TRUE(Platform::StartProcessWithConsent(program, "a  \"b c\"", ShowNormal, process)) << process.Error;
  EXPECT_FALSE(process.Thread.Get()) << "the shell gives no thread handle";
  ASSERT_EQ(Platform::WaitForSingleObject(process.Process.Get(), 20000), Platform::WaitObject0);
  uint32_t exitCode = 0;
  ASSERT_TRUE(Platform::GetExitCodeProcess(process.Process.Get(), exitCode));
  EXPECT_EQ(exitCode, 3010u);
  const std::string record = Record(program);
  EXPECT_EQ(Last(record, "cmdline"), "\"" + program + "\" a  \"b c\"");
  EXPECT_EQ(Last(record, "cwd"), Dir);
  EXPECT_EQ(Last(record, "show"), "1");

  const std::string idle = AddProgram("testprog_idle", "shell idle.exe", "busy=300\n");
  Platform::TProcessInformation idleProcess;
  ASSERT_TRUE(Platform::StartProcessWithConsent(idle, "", ShowNormal, idleProcess)) << idleProcess.Error;
  EXPECT_EQ(Platform::WaitForInputIdle(idleProcess.Process.Get(), 20000), 0u);
  const std::string idleRecord = Record(idle);
  HWND window = FindWindowA("TestProgIdle", ("testprog_idle " + Last(idleRecord, "pid")).c_str());
  ASSERT_NE(window, nullptr) << idleRecord;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(Platform::WaitForSingleObject(idleProcess.Process.Get(), 20000), Platform::WaitObject0);

  Platform::TProcessInformation missing;
  EXPECT_FALSE(Platform::StartProcessWithConsent(Dir + "\\no such program.exe", "", ShowNormal, missing));
  EXPECT_NE(missing.Error, 0u) << "a failed start names its reason";
}

TEST_F(Win32RunnerTest, AStartThatFailsFinishesQuietlyWithNothingStarted) {
  std::ofstream(Dir + "\\readme.txt") << "not a program";
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"no such file", Dir + "\\missing.exe"},
      {"a document, not a program", Dir + "\\readme.txt"},
      {"an empty path", ""},
  };
  for (const Case& c : cases) {
    TThreadExec exec(c.path, "", ShowNormal, true);
    WaitUntilFinished(exec);
    EXPECT_FALSE(exec.Started) << c.what;
    EXPECT_EQ(exec.ExitCode, 0u) << c.what;
  }
}

// Counts the timer messages of a window while the runner waits, and may
// start a second program from inside the first one's loop, as a click on a
// dialog that stays open would.
struct LoopProbe {
  static LoopProbe* Current;
  int Ticks = 0;
  std::string NestedProgram;
  TThreadExec* Outer = nullptr;
  bool OuterFinishedInsideNested = false;
  bool NestedReturned = false;

  static void CALLBACK OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    LoopProbe& probe = *Current;
    ++probe.Ticks;
    if (probe.NestedProgram.empty()) return;
    KillTimer(window, id);
    const std::string program = probe.NestedProgram;
    probe.NestedProgram.clear();
    ExecuteAndWait(program, "", ShowNormal);
    probe.OuterFinishedInsideNested = probe.Outer->Finished;
    probe.NestedReturned = true;
  }
};
LoopProbe* LoopProbe::Current = nullptr;

TEST_F(Win32RunnerTest, WindowsKeepGettingTheirMessagesWhileTheRunnerWaits) {
  const std::string program = AddProgram("testprog_record", "slow.exe", "delay=1000\n");
  LoopProbe probe;
  LoopProbe::Current = &probe;
  HWND window = static_cast<HWND>(Application->Handle());
  SetTimer(window, 7, 20, &LoopProbe::OnTimer);
  ExecuteAndWait(program, "", ShowNormal);
  KillTimer(window, 7);
  // A second of waiting in 55 ms slices: the timer fires in nearly every one.
  EXPECT_GE(probe.Ticks, 5) << "the waiting loop did not process messages";
}

TEST_F(Win32RunnerTest, ASecondRunnerStartedInsideTheFirstOnesLoopDeliversBothEnds) {
  const std::string outerProgram = AddProgram("testprog_record", "outer.exe", "delay=300\nexit=1\n");
  const std::string innerProgram = AddProgram("testprog_record", "inner.exe", "delay=1500\nexit=2\n");
  LoopProbe probe;
  LoopProbe::Current = &probe;
  probe.NestedProgram = innerProgram;
  TThreadExec outer(outerProgram, "", ShowNormal, true);
  probe.Outer = &outer;
  HWND window = static_cast<HWND>(Application->Handle());
  SetTimer(window, 8, 10, &LoopProbe::OnTimer);
  WaitUntilFinished(outer);
  KillTimer(window, 8);
  EXPECT_TRUE(probe.NestedReturned);
  EXPECT_TRUE(probe.OuterFinishedInsideNested) << "the inner loop did not deliver the outer runner's end";
  EXPECT_EQ(outer.ExitCode, 1u);
  EXPECT_NE(Last(Record(innerProgram), "end"), "(none)");
}

}  // namespace
