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

// A descriptor this process can certainly use under Wine and Windows alike.
const char* const Ordinary = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)";

class Win32Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    Scratch = std::make_unique<Rig::ScratchFolder>(Rig::TempFolder() + "quellon-win32-" +
                                                   std::to_string(GetCurrentProcessId()));
    Record = Scratch->Path("record.txt");
  }
  // A copy of the recorder, written through the launcher's own file
  // functions into a new held folder; returns its path.
  std::string ExtractRecorder(TWin32LauncherSystem& system, const std::string& folder) {
    const std::string program = folder + "\\Installer.exe";
    const std::string image = Rig::ReadWholeFile(Rig::TestProgram("LauncherRecorder"));
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary));
    EXPECT_EQ(TCreateResult::Created, system.CreateNewFile(u"Installer.exe"));
    EXPECT_TRUE(system.WriteNewFile(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_TRUE(system.CloseNewFile());
    return program;
  }

  std::unique_ptr<Rig::ScratchFolder> Scratch;
  std::string Record;
};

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

TEST_F(Win32Launcher, ShellStartRunsTheProgramWithItsParametersInTheGivenFolderAndWaitsForItsExitCode) {
  // Wine has no consent prompt: "runas" starts the program as it is.
  struct TRow {
    const char* Comment;
    const char* ExitCode;
  };
  const TRow rows[] = {{"success", "0"}, {"a failing program's code comes back", "3010"}};
  TWin32LauncherSystem system;
  const std::string program = ExtractRecorder(system, Scratch->Path("shell start"));
  const std::string folder = Scratch->MakeDir("its folder");
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    DeleteFileA(Record.c_str());
    Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", Record);
    environment.Set("QUELLON_TEST_EXIT", row.ExitCode);

    ASSERT_EQ(TStartResult::Started,
              system.StartElevated(U16(program).c_str(), u"/QuellonElevated", U16(folder).c_str()));
    uint32_t exitCode = 12345;
    ASSERT_TRUE(system.WaitForProgram(exitCode));

    EXPECT_EQ(static_cast<uint32_t>(std::stoul(row.ExitCode)), exitCode);
    std::map<std::string, std::string> record = Rig::ReadRecord(Record);
    ASSERT_FALSE(record.empty()) << "the program did not run to its end before the wait returned";
    EXPECT_EQ(0, lstrcmpiA(program.c_str(), record["self"].c_str())) << record["self"];
    EXPECT_EQ(0, lstrcmpiA(folder.c_str(), record["folder"].c_str())) << record["folder"];
    const std::string commandLine = record["cmdline"];
    EXPECT_EQ(" /QuellonElevated", commandLine.substr(commandLine.size() < 17 ? 0 : commandLine.size() - 17))
        << commandLine;
  }
  EXPECT_TRUE(system.RemoveFile(u"Installer.exe"));
  EXPECT_TRUE(system.RemoveFolder());
}

TEST_F(Win32Launcher, ShellStartOfAMissingProgramFailsWithoutABoxOfItsOwn) {
  // With its own error box the shell would block here until the time limit.
  TWin32LauncherSystem system;
  const std::string missing = Scratch->Path("no such program.exe");
  EXPECT_EQ(TStartResult::Failed,
            system.StartElevated(U16(missing).c_str(), u"/QuellonElevated", U16(Scratch->Dir()).c_str()));
  uint32_t exitCode = 0;
  EXPECT_FALSE(system.WaitForProgram(exitCode)) << "a wait without a started program";
}

TEST_F(Win32Launcher, HeldFolderCannotBeRenamedUntilItIsRemovedWhenEmpty) {
  struct TRow {
    const char* Comment;
    bool LeaveAFile;  // one the launcher did not make
  };
  const TRow rows[] = {{"empty: removed", false}, {"a file left in it: the folder stays", true}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TWin32LauncherSystem system;
    const std::string folder = Scratch->Path("qi-private");
    ASSERT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary));
    // Files can still be made and removed in it, by name, through it.
    ASSERT_EQ(TCreateResult::Created, system.CreateNewFile(u"Installer.exe"));
    EXPECT_TRUE(system.CloseNewFile());
    EXPECT_TRUE(Rig::FileExists(folder + "\\Installer.exe"));
    EXPECT_EQ(TCreateResult::AlreadyExists, system.CreateNewFile(u"Installer.exe"));
    EXPECT_FALSE(Renames(folder, Scratch->Path("elsewhere")));
    EXPECT_TRUE(system.RemoveFile(u"Installer.exe"));
    EXPECT_FALSE(Rig::FileExists(folder + "\\Installer.exe"));
    EXPECT_FALSE(Renames(folder, Scratch->Path("elsewhere")));
    if (row.LeaveAFile) Rig::WriteWholeFile(folder + "\\setup.log", "log");
    // Windows refuses to open a folder that is not empty for deletion;
    // Wine opens it and leaves it: what counts is what stays.
    const bool removed = system.RemoveFolder();
    if (!row.LeaveAFile) EXPECT_TRUE(removed);
    EXPECT_EQ(row.LeaveAFile, Rig::FileExists(folder));
    if (row.LeaveAFile) {
      DeleteFileA((folder + "\\setup.log").c_str());
      RemoveDirectoryA(folder.c_str());
    }
  }
}

TEST_F(Win32Launcher, FolderIsCreatedOnlyWithItsOwnRightsAndNeverReused) {
  const std::string folder = Scratch->Path("qi-private");
  {
    TWin32LauncherSystem system;
    // A descriptor the system cannot take: no folder at all.
    EXPECT_EQ(TCreateResult::Failed, system.CreatePrivateFolder(U16(folder).c_str(), "D:P(A;;XX;;;ZZ)"));
    EXPECT_FALSE(Rig::FileExists(folder));
    ASSERT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary));
    // Kept from here on: a folder inside it, made while it is held.
    Rig::WriteWholeFile(folder + "\\keep.txt", "");
  }
  TWin32LauncherSystem system;
  EXPECT_EQ(TCreateResult::AlreadyExists, system.CreatePrivateFolder(U16(folder).c_str(), Ordinary));
  // The long form of a path.
  const std::string inside = "\\\\?\\" + folder + "\\inner";
  EXPECT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(inside).c_str(), Ordinary));
  EXPECT_TRUE(Rig::FileExists(folder + "\\inner"));
  EXPECT_TRUE(system.RemoveFolder());
  EXPECT_FALSE(Rig::FileExists(folder + "\\inner"));
}

// Run by link-folder.sh, which makes the link (see there); skipped
// without it.
class Win32LauncherLinks : public Win32Launcher {};

TEST_F(Win32LauncherLinks, HeldFolderAndItsProgramStayWhereTheyWereMadeWhenALinkOnTheWayIsRepointed) {
  // A link on the way to the folder ("link", to "real") is pointed
  // elsewhere (to "other", with a program waiting there under the same
  // name) once the folder is held, as another program of the same user
  // could: the final path, every file operation and the start stay with
  // the folder really made.
  char given[MAX_PATH] = "";
  if (GetEnvironmentVariableA("QUELLON_TEST_LINK_FOLDER", given, sizeof(given)) == 0) {
    GTEST_SKIP() << "run by link-folder.sh, which makes the links";
  }
  const std::string dir = given;
  const std::string link = dir + "\\link";
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((link + "\\.").c_str()));
  TWin32LauncherSystem system;
  ASSERT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(link + "\\qi-x").c_str(), Ordinary));
  // Repointed: "link" now leads to "other", which holds a program of its
  // own under the same name. Wine refuses to rename anything onto a name that an open handle
  // was opened through, so the link is changed on the Unix side, by the
  // script's helper that this test starts.
  char helper[MAX_PATH] = "";
  ASSERT_NE(0u, GetEnvironmentVariableA("QUELLON_TEST_REPOINT", helper, sizeof(helper)));
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  std::string command = std::string("/bin/sh ") + helper;
  ASSERT_TRUE(
      CreateProcessA("Z:\\bin\\sh", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // A Unix program's handle says nothing about its end: its mark does.
  for (int i = 0; i < 200 && !Rig::FileExists(dir + "\\ran"); ++i) Sleep(50);
  const std::string planted = dir + "\\other\\qi-x\\Installer.exe";
  ASSERT_EQ("planted", Rig::ReadWholeFile(link + "\\qi-x\\Installer.exe")) << "the link was not repointed";

  TPathBuffer final;
  ASSERT_TRUE(system.ReadHeldFolderPath(final));
  const std::string real = dir + "\\real\\qi-x";
  const std::string expected = "\\\\?\\" + real;
  EXPECT_EQ(0, lstrcmpiW(reinterpret_cast<const wchar_t*>(final.Text()),
                         std::wstring(expected.begin(), expected.end()).c_str()));
  const std::string image = Rig::ReadWholeFile(Rig::TestProgram("LauncherRecorder"));
  ASSERT_EQ(TCreateResult::Created, system.CreateNewFile(u"Installer.exe"));
  EXPECT_TRUE(system.WriteNewFile(image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_TRUE(system.CloseNewFile());
  ASSERT_TRUE(system.HoldFile(u"Installer.exe"));
  // Started by the final path, as the launcher starts it.
  Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", Record);
  ASSERT_EQ(TStartResult::Started,
            system.StartProgram(U16(Rig::Quoted(real + "\\Installer.exe")).c_str(), nullptr, nullptr));
  system.ReleaseHeldFile();
  uint32_t exitCode = 1;
  EXPECT_TRUE(system.WaitForProgram(exitCode));
  std::map<std::string, std::string> record = Rig::ReadRecord(Record);
  EXPECT_EQ(0, lstrcmpiA((real + "\\Installer.exe").c_str(), record["self"].c_str())) << record["self"];
  EXPECT_EQ("planted", Rig::ReadWholeFile(planted));
  // Wine deletes a file opened for deletion by the name it was opened
  // through, which now leads to the planted program; Windows deletes the
  // file the handle is open on. So the file's removal is not tried here;
  // the folder goes through its own handle.
  system.ReleaseHeldFile();
  EXPECT_TRUE(DeleteFileA((real + "\\Installer.exe").c_str()));
  EXPECT_TRUE(system.RemoveFolder());
  EXPECT_FALSE(Rig::FileExists(real));
  EXPECT_EQ("planted", Rig::ReadWholeFile(planted));
}

TEST_F(Win32Launcher, HeldFileCannotBeWrittenOrRemovedButCanBeStarted) {
  TWin32LauncherSystem system;
  const std::string program = ExtractRecorder(system, Scratch->Path("held"));
  ASSERT_TRUE(system.HoldFile(u"Installer.exe"));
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
  EXPECT_TRUE(system.RemoveFile(u"Installer.exe"));
  EXPECT_TRUE(system.RemoveFolder());
}

TEST_F(Win32Launcher, PayloadHashIsTheSystemsSha256) {
  struct TRow {
    const char* Comment;
    std::vector<std::string> Slices;
    const char* Digest;
  };
  const TRow rows[] = {
      {"nothing hashed", {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"one slice", {"abc"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"three slices", {"a", "b", "c"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TWin32LauncherSystem system;
    for (const std::string& slice : row.Slices) {
      ASSERT_TRUE(system.HashPayload(slice.data(), static_cast<uint32_t>(slice.size())));
    }
    uint8_t digest[32];
    ASSERT_TRUE(system.FinishPayloadHash(digest));
    char hex[65];
    for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(row.Digest, hex);
  }
}

TEST_F(Win32Launcher, OwnPathAndCommandLineAreThisProgramsOwn) {
  TWin32LauncherSystem system;
  TPathBuffer own;
  ASSERT_TRUE(system.ReadOwnPath(own));
  wchar_t expected[1024];
  GetModuleFileNameW(nullptr, expected, 1024);
  EXPECT_EQ(0, lstrcmpW(expected, reinterpret_cast<const wchar_t*>(own.Text())));
  EXPECT_EQ(0, lstrcmpW(GetCommandLineW(), reinterpret_cast<const wchar_t*>(system.ReadCommandLine())));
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
  EXPECT_EQ(TCreateResult::Created, system.CreatePrivateFolder(U16(folder).c_str(), sddl)) << sddl;
  EXPECT_TRUE(system.RemoveFolder());
  EXPECT_FALSE(Rig::FileExists(folder));
}

}  // namespace
