// The payload's digest end to end: the real packer stores it, the real
// launcher checks it with the system's hash before it runs anything, and
// --show reports it; and the packer's paths that the ANSI code page cannot
// spell.
#include <vector>

#include "LauncherFixture.h"

namespace {

class PayloadCheckE2E : public LauncherFixture {};

TEST_F(PayloadCheckE2E, ALauncherRunsItsPayloadOnlyWhenItMatchesItsDigest) {
  const std::string recorder = Rig::ReadWholeFile(Rig::WindowsPath(QUELLON_TEST_RECORDER));
  ASSERT_FALSE(recorder.empty());
  struct TRow {
    const char* Comment;
    bool Damaged;      // one byte of the payload changed after packing
    bool NameDamaged;  // and one letter of the digest's resource name
  };
  const TRow rows[] = {{"as packed", false, false},
                       {"one payload byte changed", true, false},
                       {"and the digest's name too, still no launcher without a digest", true, true}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    const std::string launcher =
        PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
    if (row.Damaged) {
      std::string bytes = Rig::ReadWholeFile(launcher);
      size_t at = bytes.find(recorder);
      ASSERT_NE(std::string::npos, at) << "the payload is not in the launcher as it is";
      at += recorder.size() / 2;
      bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
      if (row.NameDamaged) {
        const std::u16string name = u"PAYLOADSHA256";
        size_t named = bytes.find(std::string(reinterpret_cast<const char*>(name.data()), 2 * name.size()));
        ASSERT_NE(std::string::npos, named) << "the digest's name is not in the launcher";
        bytes[named] = 'Q';
      }
      Rig::WriteWholeFile(launcher, bytes);
    }
    const std::string temp = MakeFolder(std::string("Temp ") + row.Comment);
    DeleteFileA(Record.c_str());

    Rig::Outcome outcome = RunLauncher(launcher, temp);

    ASSERT_TRUE(outcome.Ended) << Rig::Describe(outcome);
    if (row.Damaged) {
      EXPECT_EQ(1u, outcome.ExitCode);
      ASSERT_EQ(1u, outcome.Boxes.size());
      EXPECT_EQ(ExtractText, outcome.Boxes[0].Text);
      EXPECT_TRUE(Rig::ReadRecord(Record).empty()) << "the damaged setup program ran";
    } else {
      EXPECT_EQ(0u, outcome.ExitCode);
      EXPECT_TRUE(outcome.Boxes.empty()) << outcome.Boxes[0].Text;
      EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the setup program did not run";
    }
    EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
  }
}

TEST_F(PayloadCheckE2E, ShowPrintsWhatALauncherCarries) {
  const std::string launcher =
      PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  const std::string recorder = Rig::ReadWholeFile(Rig::WindowsPath(QUELLON_TEST_RECORDER));
  Rig::Outcome shown = RunPacker("--show " + Rig::Quoted(launcher));
  ASSERT_TRUE(shown.Ended) << Rig::Describe(shown);
  EXPECT_EQ(0u, shown.ExitCode) << shown.Output;
  EXPECT_NE(std::string::npos, shown.Output.find("payload: " + std::to_string(recorder.size()) + " bytes, SHA-256 "))
      << shown.Output;
  EXPECT_NE(std::string::npos, shown.Output.find("stored SHA-256: matches")) << shown.Output;
  EXPECT_NE(std::string::npos, shown.Output.find("edition identifier: the launcher's built-in one")) << shown.Output;

  // The built launcher carries its built-in payload's digest; a damaged
  // one does not match.
  Rig::Outcome built = RunPacker("--show " + Rig::Quoted(Rig::WindowsPath(QUELLON_TEST_LAUNCHER)));
  EXPECT_EQ(0u, built.ExitCode) << built.Output;
  EXPECT_NE(std::string::npos, built.Output.find("stored SHA-256: matches")) << built.Output;
  std::string bytes = Rig::ReadWholeFile(launcher);
  size_t at = bytes.find(recorder);
  ASSERT_NE(std::string::npos, at);
  bytes[at + 100] = static_cast<char>(bytes[at + 100] ^ 0x01);
  Rig::WriteWholeFile(launcher, bytes);
  Rig::Outcome damaged = RunPacker("--show " + Rig::Quoted(launcher));
  EXPECT_EQ(1u, damaged.ExitCode) << damaged.Output;
  EXPECT_NE(std::string::npos, damaged.Output.find("does not match (the launcher refuses to run the payload)"))
      << damaged.Output;
}

// Runs the packer with a UTF-16 command line, as Explorer or a console
// would pass a name the ANSI code page cannot hold; its output goes to a
// file. Returns the exit code, or -1.
int RunPackerWide(const std::wstring& arguments, const std::wstring& outputFile) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process = {};
  const std::string packer = Rig::WindowsPath(QUELLON_TEST_PACKER);
  std::wstring commandLine = L"\"" + std::wstring(packer.begin(), packer.end()) + L"\" " + arguments;
  DWORD code = static_cast<DWORD>(-1);
  if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(output);
  return static_cast<int>(code);
}

std::string ReadWide(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

TEST_F(PayloadCheckE2E, ThePackerTakesPathsTheAnsiCodePageCannotSpell) {
  // "Анна 測試": Cyrillic and Chinese, in no single ANSI code page.
  const std::string scratch = Scratch;
  const std::wstring folder = std::wstring(scratch.begin(), scratch.end()) + L"\x0410\x043d\x043d\x0430 \x6e2c\x8a66";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::string launcher = Rig::WindowsPath(QUELLON_TEST_LAUNCHER);
  const std::string recorder = Rig::WindowsPath(QUELLON_TEST_RECORDER);
  const std::wstring inLauncher = folder + L"\\QuellonInstaller.exe", inSetup = folder + L"\\Setup.exe";
  const std::wstring output = folder + L"\\Packed.exe", log = folder + L"\\pack.log";
  ASSERT_TRUE(CopyFileW(std::wstring(launcher.begin(), launcher.end()).c_str(), inLauncher.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(std::wstring(recorder.begin(), recorder.end()).c_str(), inSetup.c_str(), FALSE));

  int code = RunPackerWide(L"\"" + inLauncher + L"\" \"" + inSetup + L"\" \"" + output + L"\"", log);
  const std::string said = ReadWide(log);
  EXPECT_EQ(0, code) << said;
  // The message names the paths in UTF-8.
  EXPECT_NE(std::string::npos, said.find("\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0 \xe6\xb8\xac\xe8\xa9\xa6")) << said;
  const std::string packed = ReadWide(output);
  EXPECT_NE(std::string::npos, packed.find(Rig::ReadWholeFile(recorder))) << "the setup program is not in the output";
  // The scratch folder's removal goes by ANSI names, which cannot reach
  // these.
  for (const std::wstring& file : {inLauncher, inSetup, output, log}) DeleteFileW(file.c_str());
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "left in the folder";
}

}  // namespace
