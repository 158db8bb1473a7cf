// The launcher's run against an in-memory Windows: the free-space limit, the
// registry step, extraction into a private folder, the run, the cleanup on
// every path, and the rule that nothing the launcher did not create is
// overwritten or removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeLauncherSystem.h"
#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstaller.h"

namespace {

const char* const KeyUsed = "SOFTWARE\\Quellonsoft\\Lexivane\\System";
const char* const Temp = "C:\\Users\\Ann\\AppData\\Local\\Temp\\";
// The first folder name the fake's counting random source gives.
const char* const FirstFolder = "C:\\Users\\Ann\\AppData\\Local\\Temp\\qi-208h44ok2kb1e";

class LauncherRun : public ::testing::Test {
 protected:
  int Run() {
    Before = System.Files;
    TQuellonInstaller installer(System, TestSettings);
    return installer.Run();
  }
  // The disk holds exactly what it held before the run.
  void ExpectDiskUnchanged() {
    EXPECT_EQ(Before.size(), System.Files.size());
    for (const auto& entry : Before) {
      auto it = System.Files.find(entry.first);
      ASSERT_NE(System.Files.end(), it) << "removed: " << entry.first;
      EXPECT_TRUE(it->second == entry.second) << "changed: " << entry.first;
    }
    for (const auto& entry : System.Files) {
      EXPECT_TRUE(Before.count(entry.first)) << "left behind: " << entry.first;
    }
  }
  std::string Messages() const {
    std::string all;
    for (const std::string& text : System.ErrorBoxes) all += "[" + text + "]";
    return all;
  }

  TFakeLauncherSystem System;
  std::map<std::string, TFakeLauncherSystem::TEntry> Before;
};

TEST_F(LauncherRun, SuccessfulRunRecordsExtractsRunsAndRemoves) {
  EXPECT_EQ(0, Run());
  EXPECT_EQ("", Messages());
  ASSERT_EQ(1u, System.CommandLines.size());
  EXPECT_EQ("\"" + std::string(FirstFolder) + "\\Installer.exe\"", System.CommandLines[0]);
  EXPECT_TRUE(System.InstallerExistedAtRun);
  EXPECT_EQ(System.Payload, System.InstallerContentAtRun);
  EXPECT_EQ("Lexivane_Standard_ENU_Quellonsoft", System.Registry[std::string(KeyUsed) + "|VersionID"]);
  EXPECT_EQ("D:\\Medium", System.CurrentFolder);
  ExpectDiskUnchanged();
  // The registry value comes before the extraction, the file goes before
  // its folder.
  std::vector<std::string> expected = {"ReadTempFolder",
                                       "ChangeCurrentFolder " + std::string(Temp),
                                       "ReadDiskFreeSpace",
                                       "ChangeCurrentFolder D:\\Medium",
                                       "WriteMachineString",
                                       "CreatePrivateFolder " + std::string(FirstFolder),
                                       "ReadHeldFolderPath",
                                       "CreateNewFile Installer.exe",
                                       "CloseNewFile",
                                       "FinishPayloadHash",
                                       "HoldFile Installer.exe",
                                       "IsHeldFile",
                                       "StartProgram",
                                       "ReleaseHeldFile",
                                       "WaitForProgram",
                                       "RemoveFile Installer.exe",
                                       "RemoveFolder"};
  EXPECT_EQ(expected, System.Calls);
}

TEST_F(LauncherRun, TemporaryPathsGetExactlyOneBackslash) {
  struct TRow {
    const char* Comment;
    const char* TempPath;
    const char* ExpectedCommandLine;
  };
  const TRow rows[] = {
      // 1: the usual form, ending in a backslash: no second one
      {"trailing backslash", "C:\\Temp\\", "\"C:\\Temp\\qi-208h44ok2kb1e\\Installer.exe\""},
      // 2: without one, the launcher adds it
      {"no trailing backslash", "C:\\Temp", "\"C:\\Temp\\qi-208h44ok2kb1e\\Installer.exe\""},
      // 3: spaces stay inside the quotes
      {"spaces", "C:\\Documents and Settings\\Ann\\Local Settings\\Temp\\",
       "\"C:\\Documents and Settings\\Ann\\Local Settings\\Temp\\qi-208h44ok2kb1e\\Installer.exe\""},
      // 4: a drive's root
      {"root", "T:\\", "\"T:\\qi-208h44ok2kb1e\\Installer.exe\""},
  };
  for (const TRow& row : rows) {
    TFakeLauncherSystem system;
    system.TempPath = row.TempPath;
    system.AddFolder(row.TempPath);
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(0, installer.Run()) << row.Comment;
    ASSERT_EQ(1u, system.CommandLines.size()) << row.Comment;
    EXPECT_EQ(row.ExpectedCommandLine, system.CommandLines[0]) << row.Comment;
  }
}

// A temporary folder path of exactly `length` characters (UTF-16 units),
// ending in a backslash, on drive C: or on a network share.
std::string TempPathOfLength(size_t length, bool unc = false) {
  std::string start = unc ? "\\\\server\\share\\" : "C:\\";
  return start + std::string(length - start.size() - 1, 't') + "\\";
}

TEST_F(LauncherRun, LongTemporaryPathsTakeTheLongFormOnlyWhereThePlainOneIsTooLong) {
  // The private folder's name has 16 characters, "\Installer.exe" 14: the
  // program's path is the temporary path's length + 30. Windows (and the
  // fake) refuses plain paths of 260 characters and more (folders: 248).
  struct TRow {
    const char* Comment;
    std::string TempPath;
    std::string ExpectedFolder;  // as the launcher names it
    bool Runs = true;            // false: extracted, but no start can reach it
  };
  const std::string cyrillic = "C:\\Users\\\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\\Temp\\";  // "Анна"
  const std::string astral = "C:\\" + std::string(222, 't') + "\\\xF0\x9F\x93\x80\\";  // U+1F4C0: two units
  const TRow rows[] = {
      // 1: the program's path is 259 characters: plain
      {"229 characters", TempPathOfLength(229), TempPathOfLength(229) + "qi-208h44ok2kb1e"},
      // 2: 260 would be refused: the long form
      {"230 characters", TempPathOfLength(230), "\\\\?\\" + TempPathOfLength(230) + "qi-208h44ok2kb1e"},
      // 3: a long temporary folder in which the bare file name would fit
      {"234 characters", TempPathOfLength(234), "\\\\?\\" + TempPathOfLength(234) + "qi-208h44ok2kb1e"},
      // 4: no form of program path that long can be started, but the
      // private folder can be made current, up to 258 characters
      {"242 characters", TempPathOfLength(242), "\\\\?\\" + TempPathOfLength(242) + "qi-208h44ok2kb1e"},
      {"243 characters: the folder cannot be current, the executing message", TempPathOfLength(243),
       "\\\\?\\" + TempPathOfLength(243) + "qi-208h44ok2kb1e", false},
      // 5: a share's long form starts with "\\?\UNC\"
      {"a long path on a share", TempPathOfLength(240, true),
       "\\\\?\\UNC\\" + TempPathOfLength(240, true).substr(2) + "qi-208h44ok2kb1e"},
      // 6: characters outside any ANSI code page pass unchanged
      {"a Cyrillic user name", cyrillic, cyrillic + "qi-208h44ok2kb1e"},
      // 7: lengths count UTF-16 units (not characters, not bytes): 228
      // characters, 229 units (231 bytes in UTF-8)
      {"a character outside the BMP", astral, astral + "qi-208h44ok2kb1e"},
      {"... one unit more", astral.substr(0, 3) + "t" + astral.substr(3),
       "\\\\?\\" + astral.substr(0, 3) + "t" + astral.substr(3) + "qi-208h44ok2kb1e"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.TempPath = row.TempPath;
    system.AddFolder(row.TempPath);
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    if (!row.Runs) {
      EXPECT_EQ(1, installer.Run());
      EXPECT_EQ(std::vector<std::string>{"An error occurred while executing installation program."}, system.ErrorBoxes);
      // Its folder was made through the long form.
      const std::string created = "CreatePrivateFolder " + row.ExpectedFolder;
      EXPECT_NE(system.Calls.end(), std::find(system.Calls.begin(), system.Calls.end(), created));
    } else {
      EXPECT_EQ(0, installer.Run());
      EXPECT_EQ(std::vector<std::string>{}, system.ErrorBoxes);
      ASSERT_EQ(1u, system.CommandLines.size());
      EXPECT_EQ("\"" + row.ExpectedFolder + "\\Installer.exe\"", system.CommandLines[0]);
      EXPECT_EQ(system.Payload, system.InstallerContentAtRun);
      // The program starts in the launcher's own current folder.
      EXPECT_EQ(std::vector<std::string>{"D:\\Medium"}, system.ProgramFolders);
      EXPECT_EQ("D:\\Medium", system.CurrentFolder);
    }
    // Removed again, through the same form.
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
  }
}

TEST_F(LauncherRun, FreeSpaceLimitIsTenMillionBytesOnTheTempDrive) {
  struct TRow {
    const char* Comment;
    uint32_t SectorsPerCluster, BytesPerSector, FreeClusters;
    bool DiskFails;
    bool Enough;
  };
  const TRow rows[] = {
      {"exactly 10,000,000 bytes: enough (at least)", 1, 1000, 10000, false, true},
      {"9,999,999 bytes: one byte short", 1, 3, 3333333, false, false},
      {"4 KB clusters, 9,998,336 bytes", 8, 512, 2441, false, false},
      {"4 KB clusters, 10,002,432 bytes", 8, 512, 2442, false, true},
      {"10 MiB would be 10,485,760; 10,240,000 bytes are enough", 1, 1024, 10000, false, true},
      {"no free cluster", 8, 512, 0, false, false},
      {"the free space cannot be read: -1 counts as too little", 8, 512, 1000000, true, false},
      {"2^51 bytes: no 32-bit overflow in the product", 128, 4096, 0xFFFFFFFFu, false, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.SectorsPerCluster = row.SectorsPerCluster;
    system.BytesPerSector = row.BytesPerSector;
    system.FreeClusters = row.FreeClusters;
    system.DiskFails = row.DiskFails;
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    int exitCode = installer.Run();
    // The current drive is measured while the temporary folder is current.
    ASSERT_EQ(1u, system.DiskRootsAsked.size());
    EXPECT_EQ("(current)", system.DiskRootsAsked[0]);
    EXPECT_EQ(Temp, system.FolderWhenDiskAsked[0]);
    EXPECT_EQ("D:\\Medium", system.CurrentFolder);
    if (row.Enough) {
      EXPECT_EQ(0, exitCode);
      EXPECT_TRUE(system.ErrorBoxes.empty());
    } else {
      EXPECT_EQ(1, exitCode);
      EXPECT_EQ(std::vector<std::string>{"The installation procedure requires at least 10MB of free space."},
                system.ErrorBoxes);
      // Nothing written to the registry or the temporary folder.
      EXPECT_TRUE(system.RegistryWrites.empty());
      EXPECT_EQ(before.size(), system.Files.size());
      EXPECT_TRUE(system.CommandLines.empty());
    }
  }
}

TEST_F(LauncherRun, RegistryThatRefusesWritesDoesNotStopTheRun) {
  System.RegistryRefuses = true;
  EXPECT_EQ(0, Run());
  EXPECT_EQ("", Messages());
  EXPECT_EQ(std::vector<std::string>{KeyUsed}, System.RegistryWrites);
  EXPECT_EQ(1u, System.CommandLines.size());
  ExpectDiskUnchanged();
}

TEST_F(LauncherRun, ExtractionFailuresReportAndLeaveNothingBehind) {
  struct TRow {
    const char* Comment;
    void (*Arrange)(TFakeLauncherSystem&);
  };
  const TRow rows[] = {
      {"no AppData resource", [](TFakeLauncherSystem& s) { s.HasPayload = false; }},
      {"no random bytes for the folder name", [](TFakeLauncherSystem& s) { s.RandomFails = true; }},
      {"the private folder cannot be created", [](TFakeLauncherSystem& s) { s.FolderCreateFails = true; }},
      {"the file cannot be created",
       [](TFakeLauncherSystem& s) { s.WriteFault = TFakeLauncherSystem::TWriteFault::CannotCreate; }},
      {"the disk fills up while writing",
       [](TFakeLauncherSystem& s) { s.WriteFault = TFakeLauncherSystem::TWriteFault::MidWrite; }},
      {"closing reports a late write error",
       [](TFakeLauncherSystem& s) { s.WriteFault = TFakeLauncherSystem::TWriteFault::OnClose; }},
      {"a temporary path too long for the file's path",
       [](TFakeLauncherSystem& s) {
         s.TempPath = "C:\\" + std::string(TPathBuffer::Capacity - 30, 't') + "\\";
         s.CurrentFolderLimit = 0;
         s.AddFolder(s.TempPath);
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    row.Arrange(system);
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(std::vector<std::string>{"An error occurred while extracting installation program."}, system.ErrorBoxes);
    EXPECT_TRUE(system.CommandLines.empty());
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
    // The registry value was written before the extraction and stays.
    EXPECT_EQ(1u, system.Registry.size());
  }
}

TEST_F(LauncherRun, RunFailuresReportAndRemoveTheExtractedProgram) {
  struct TRow {
    const char* Comment;
    bool StartFails, WaitFails;
    uint32_t ExitCode;
    int ExpectedExit;
  };
  const TRow rows[] = {
      {"the setup program ends with 0", false, false, 0, 0},
      {"the setup program ends with 1", false, false, 1, 1},
      {"a code other than 0 or 1 is a failure too, and not passed on", false, false, 3010, 1},
      {"the setup program cannot be started", true, false, 0, 1},
      {"the wait fails: no exit code to trust", false, true, 0, 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.StartFails = row.StartFails;
    system.WaitFails = row.WaitFails;
    system.ExitCode = row.ExitCode;
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.ExpectedExit, installer.Run());
    std::vector<std::string> expectedBoxes;
    if (row.ExpectedExit != 0) expectedBoxes.push_back("An error occurred while executing installation program.");
    EXPECT_EQ(expectedBoxes, system.ErrorBoxes);
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
    // Removed before the message is shown, not after the user's click.
    if (row.ExpectedExit != 0) EXPECT_EQ("ShowErrorBox", system.Calls.back());
  }
}

TEST_F(LauncherRun, SetupProgramThatNeedsElevationMakesTheLauncherStartItselfElevatedOnce) {
  struct TRow {
    const char* Comment;
    bool NeedsElevation, OtherStartFailure, ConsentRefused;
    std::u16string CommandLine;
    uint32_t CopyExitCode;
    bool ThroughShell;  // expected: the launcher's own start, through the shell
    int ExpectedExit;
    bool ExecutingMessage;
  };
  const std::u16string plain = u"\"D:\\Medium\\QuellonInstaller.exe\"";
  // The first copy passes its payload's digest on.
  const std::string argument = "/QuellonElevated:" + HexOf(Sha256Of(TFakeLauncherSystem().Payload));
  const std::u16string copy = plain + u" " + Utf16(argument);
  const TRow rows[] = {
      // 1: CreateProcess works: the shell is never asked
      {"a plain start", false, false, false, plain, 0, false, 0, false},
      // 2: any other failure of CreateProcess is a failed start
      {"another start failure is not retried", false, true, false, plain, 0, false, 1, true},
      // 3: ERROR_ELEVATION_REQUIRED: the launcher itself, elevated, through
      // the shell; its exit code is passed on, its messages are its own
      {"elevation required, the copy succeeds", true, false, false, plain, 0, true, 0, false},
      {"elevation required, the copy fails", true, false, false, plain, 1, true, 1, false},
      // 4: the user says no: the executing message, as for a failed start
      {"elevation required, consent refused", true, false, true, plain, 0, true, 1, true},
      // 5: the copy never asks again, even when not elevated after all
      {"the elevated copy is told elevation is required", true, false, false, copy, 0, false, 1, true},
      // 6: the argument counts only as the last one, after a space
      {"a command line that merely ends like it", true, false, false, plain + u"x" + Utf16(argument), 0, true, 0,
       false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.StartNeedsElevation = row.NeedsElevation;
    system.StartFails = row.OtherStartFailure;
    system.ConsentRefused = row.ConsentRefused;
    system.CommandLine = row.CommandLine;
    system.ElevatedCopyExitCode = row.CopyExitCode;
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.ExpectedExit, installer.Run());
    std::vector<std::string> expectedBoxes;
    if (row.ExecutingMessage) expectedBoxes.push_back("An error occurred while executing installation program.");
    EXPECT_EQ(expectedBoxes, system.ErrorBoxes);
    // The launcher's own path, with the argument, in the launcher's
    // current folder.
    std::vector<std::string> expectedShellStarts, expectedParameters;
    if (row.ThroughShell) {
      expectedShellStarts.push_back("D:\\Medium\\QuellonInstaller.exe");
      expectedParameters.push_back(argument);
    }
    EXPECT_EQ(expectedShellStarts, system.ShellStarts);
    EXPECT_EQ(expectedParameters, system.ShellParameters);
    std::vector<std::string> expectedFolders(row.ThroughShell ? 2 : 1, "D:\\Medium");
    EXPECT_EQ(expectedFolders, system.ProgramFolders);
    // What the first copy wrote is gone before the elevated copy starts.
    if (row.ThroughShell) {
      auto shell = std::find(system.Calls.begin(), system.Calls.end(), "StartElevated");
      EXPECT_NE(system.Calls.end(), std::find(system.Calls.begin(), shell, "RemoveFolder"));
      bool waited = std::find(shell, system.Calls.end(), "WaitForProgram") != system.Calls.end();
      EXPECT_EQ(!row.ConsentRefused, waited);
    }
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
  }
}

TEST_F(LauncherRun, TheShellIsGivenTheLaunchersPathInThePlainForm) {
  struct TRow {
    const char* Comment;
    std::string TempPath;
    std::string OwnPath;
    bool Starts;
  };
  const TRow rows[] = {
      // 1: a temporary folder so long that the setup program was started by
      // its bare name: the shell gets the launcher's own path all the same
      {"a long temporary path", TempPathOfLength(236), "D:\\Medium\\QuellonInstaller.exe", true},
      // 2: a launcher started by the long form of its path: the plain one
      {"the launcher's own path in the long form", Temp, "\\\\?\\D:\\Medium\\QuellonInstaller.exe", true},
      // 3: no plain form fits the shell: the executing message
      {"the launcher's own path too long for the shell", Temp,
       "\\\\?\\D:\\" + std::string(250, 'm') + "\\QuellonInstaller.exe", false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.TempPath = row.TempPath;
    system.AddFolder(row.TempPath);
    system.OwnPath = row.OwnPath;
    system.StartNeedsElevation = true;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.Starts ? 0 : 1, installer.Run());
    ASSERT_EQ(1u, system.ShellStarts.size());
    EXPECT_EQ(std::string::npos, system.ShellStarts[0].find("\\\\?\\")) << system.ShellStarts[0];
    EXPECT_EQ(row.Starts, system.ErrorBoxes.empty());
  }
}

TEST_F(LauncherRun, EveryRunHoldsTheFolderUntilRemovalAndTheFileUntilTheStart) {
  for (bool elevated : {true, false}) {
    SCOPED_TRACE(elevated ? "elevated" : "not elevated: held as well");
    TFakeLauncherSystem system;
    system.Token.Elevated = elevated;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(0, installer.Run());
    EXPECT_EQ(std::vector<std::string>{}, system.ErrorBoxes);
    EXPECT_TRUE(system.FileHeldAtStart);
    EXPECT_TRUE(system.FolderHeldAtStart);
    ASSERT_EQ(1u, system.FolderSecurity.size());
    EXPECT_EQ(elevated, system.FolderSecurity[0].find("S:(ML;OICI;NW;;;HI)") != std::string::npos)
        << system.FolderSecurity[0];
    // Held from the file's closing to the start, let go before the wait
    // (the setup program may replace its own file) and before removal.
    std::vector<std::string> expected = {"CreatePrivateFolder " + std::string(FirstFolder),
                                         "ReadHeldFolderPath",
                                         "CreateNewFile Installer.exe",
                                         "CloseNewFile",
                                         "FinishPayloadHash",
                                         "HoldFile Installer.exe",
                                         "IsHeldFile",
                                         "StartProgram",
                                         "ReleaseHeldFile",
                                         "WaitForProgram",
                                         "RemoveFile Installer.exe",
                                         "RemoveFolder"};
    std::vector<std::string> calls(system.Calls.begin() + 5, system.Calls.end());
    EXPECT_EQ(expected, calls);
    EXPECT_TRUE(system.HeldFile.empty());
    EXPECT_TRUE(system.HeldFolders.empty());
    EXPECT_EQ(0u, system.Files.count(FirstFolder));
  }
}

TEST_F(LauncherRun, OnceTheFolderIsHeldNoPathGoesThroughTheTemporaryFolderAgain) {
  // The user's temporary folder is a link; while the payload is copied, a
  // program of that user points it at a folder of its own that holds a
  // program under the private folder's name. The launcher must run what it
  // wrote, from where it really is, and remove that.
  const std::string temp = "C:\\Users\\Ann\\AppData\\Local\\Temp";
  const std::string real = "C:\\Real\\Temp\\qi-208h44ok2kb1e";
  const std::string planted = "C:\\Evil\\qi-208h44ok2kb1e\\Installer.exe";
  System.AddFolder("C:\\Real\\Temp");
  System.AddFolder("C:\\Evil");
  System.Files.erase(temp);
  System.Links[temp] = "C:\\Real\\Temp";
  System.WhileCopying = [&](TFakeLauncherSystem& system) {
    system.Links[temp] = "C:\\Evil";
    system.AddFile(planted, "the other user's program");
  };
  EXPECT_EQ(0, Run());
  EXPECT_EQ("", Messages());
  EXPECT_EQ(System.Payload, System.InstallerContentAtRun);
  ASSERT_EQ(1u, System.CommandLines.size());
  EXPECT_EQ("\"" + real + "\\Installer.exe\"", System.CommandLines[0]);
  // After the folder's creation no call names the temporary folder.
  auto created = std::find(System.Calls.begin(), System.Calls.end(), "CreatePrivateFolder " + std::string(FirstFolder));
  ASSERT_NE(System.Calls.end(), created);
  for (auto call = created + 1; call != System.Calls.end(); ++call) {
    EXPECT_EQ(std::string::npos, call->find(temp)) << *call;
  }
  // What the launcher wrote is gone; the planted program is untouched.
  EXPECT_EQ(0u, System.Files.count(real));
  EXPECT_EQ(0u, System.Files.count(real + "\\Installer.exe"));
  ASSERT_EQ(1u, System.Files.count(planted));
  EXPECT_EQ("the other user's program", System.Files[planted].Content);
}

TEST_F(LauncherRun, TheHeldFoldersPathWhereTheSystemCannotTellIt) {
  struct TRow {
    const char* Comment;
    bool NoFinalPath, FinalPathFails;
    int ExpectedExit;
  };
  const TRow rows[] = {
      // 1: before Vista there is no such call: the path it was made by
      {"no such call", true, false, 0},
      // 2: the call fails: no start from a path that may lead elsewhere
      {"the call fails", false, true, 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.NoFinalPath = row.NoFinalPath;
    system.FinalPathFails = row.FinalPathFails;
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.ExpectedExit, installer.Run());
    std::vector<std::string> expectedCommandLines;
    std::vector<std::string> expectedBoxes;
    if (row.ExpectedExit == 0) {
      expectedCommandLines.push_back("\"" + std::string(FirstFolder) + "\\Installer.exe\"");
    } else {
      expectedBoxes.push_back("An error occurred while extracting installation program.");
    }
    EXPECT_EQ(expectedCommandLines, system.CommandLines);
    EXPECT_EQ(expectedBoxes, system.ErrorBoxes);
    EXPECT_EQ(before.size(), system.Files.size());
  }
}

TEST_F(LauncherRun, FolderRightsThatCannotBeHadAreAnExtractionFailure) {
  struct TRow {
    const char* Comment;
    void (*Arrange)(TFakeLauncherSystem&);
  };
  const TRow rows[] = {
      {"the token cannot be read", [](TFakeLauncherSystem& s) { s.TokenFails = true; }},
      {"the user's SID cannot be read", [](TFakeLauncherSystem& s) { s.Token.UserSid[0] = '\0'; }},
      {"the system refuses the descriptor", [](TFakeLauncherSystem& s) { s.SecurityRefused = true; }},
      {"elevated: the file cannot be held",
       [](TFakeLauncherSystem& s) {
         s.Token.Elevated = true;
         s.HoldFails = true;
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    row.Arrange(system);
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(std::vector<std::string>{"An error occurred while extracting installation program."}, system.ErrorBoxes);
    EXPECT_TRUE(system.CommandLines.empty());
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
  }
}

TEST_F(LauncherRun, ExistingInstallerFileInTheTempFolderIsNeitherOverwrittenNorRemoved) {
  System.AddFile(std::string(Temp) + "Installer.exe", "someone else's program");
  EXPECT_EQ(0, Run());
  EXPECT_EQ(System.Payload, System.InstallerContentAtRun);
  ExpectDiskUnchanged();
}

TEST_F(LauncherRun, TakenFolderNamesAreSkippedAndLeftAlone) {
  // Someone prepared a folder under the first name, with a program in it.
  System.RandomDraws = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 9, 9, 9, 9, 9, 9, 9}};
  const std::string taken = std::string(Temp) + "qi-041061050o3gg";
  System.AddFile(taken + "\\Installer.exe", "planted");
  EXPECT_EQ(0, Run());
  ASSERT_EQ(1u, System.CommandLines.size());
  EXPECT_EQ("\"" + std::string(Temp) + "qi-144gi289144gi\\Installer.exe\"", System.CommandLines[0]);
  EXPECT_EQ(System.Payload, System.InstallerContentAtRun);
  ExpectDiskUnchanged();
}

TEST_F(LauncherRun, GivesUpWhenEveryFolderNameIsTaken) {
  for (int i = 0; i < TQuellonInstaller::MaxFolderAttempts; ++i) {
    System.RandomDraws.push_back({7, 7, 7, 7, 7, 7, 7, 7});
  }
  System.AddFolder(std::string(Temp) + "qi-0s3ge1o70s3ge");
  EXPECT_EQ(1, Run());
  EXPECT_EQ("[An error occurred while extracting installation program.]", Messages());
  ExpectDiskUnchanged();
}

TEST_F(LauncherRun, FilesTheSetupProgramLeavesAreNotRemoved) {
  // The folder cannot go while it holds them; the launcher still ends
  // with success.
  System.SetupLeavesFiles["setup.log"] = "log";
  EXPECT_EQ(0, Run());
  EXPECT_EQ(0u, System.Files.count(std::string(FirstFolder) + "\\Installer.exe"));
  EXPECT_EQ(1u, System.Files.count(std::string(FirstFolder) + "\\setup.log"));
  EXPECT_EQ(1u, System.Files.count(FirstFolder));
}

TEST_F(LauncherRun, FailedRemovalIsNotReported) {
  System.LockedFiles.push_back(std::string(FirstFolder) + "\\Installer.exe");
  EXPECT_EQ(0, Run());
  EXPECT_EQ("", Messages());
}

TEST_F(LauncherRun, TemporaryFolderThatCannotBeUsedIsReportedAsAnError) {
  struct TRow {
    const char* Comment;
    void (*Arrange)(TFakeLauncherSystem&);
  };
  const TRow rows[] = {
      {"GetTempPath fails", [](TFakeLauncherSystem& s) { s.TempPathFails = true; }},
      {"the temporary folder does not exist", [](TFakeLauncherSystem& s) { s.TempPath = "C:\\Gone\\"; }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    row.Arrange(system);
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(1, system.SystemErrorReports);
    EXPECT_TRUE(system.ErrorBoxes.empty());
    EXPECT_TRUE(system.RegistryWrites.empty());
    EXPECT_TRUE(system.DiskRootsAsked.empty());
  }
}

TEST_F(LauncherRun, SavedFolderThatCannotBeMadeCurrentAgainIsReportedAsAnError) {
  // The folder the launcher started in is gone once the free space is
  // measured (a disc taken out, a share dropped): the system's report, with
  // or without the free-space message before it.
  struct TRow {
    const char* Comment;
    uint32_t FreeClusters;
    std::vector<std::string> Boxes;
  };
  const TRow rows[] = {
      {"enough free space", 1000000, {}},
      {"too little free space: the message, then the report",
       0,
       {"The installation procedure requires at least 10MB of free space."}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.CurrentFolder = "E:\\Removed";
    system.SectorsPerCluster = 8;
    system.BytesPerSector = 512;
    system.FreeClusters = row.FreeClusters;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(1, system.SystemErrorReports);
    EXPECT_EQ(row.Boxes, system.ErrorBoxes);
    EXPECT_EQ(1u, system.DiskRootsAsked.size());
    EXPECT_TRUE(system.RegistryWrites.empty());
    EXPECT_TRUE(system.CommandLines.empty());
  }
}

}  // namespace
