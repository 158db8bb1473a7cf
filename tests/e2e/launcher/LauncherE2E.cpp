// The real launcher under Windows, with the recorder packed in as its setup
// program by the real packer: what the user sees, the exit code, the
// registry value, how the setup program is started, and that nothing is
// left in the temporary folder.
#include <regex>

#include "LauncherFixture.h"

namespace {

class LauncherE2E : public LauncherFixture {};

// The one box a failed run shows: no owner, caption "Error", the error
// icon, one button.
void ExpectOnlyErrorBox(const Rig::Outcome& outcome, const char* text) {
  ASSERT_EQ(1u, outcome.Boxes.size()) << "message boxes shown";
  const Rig::MessageBoxView& box = outcome.Boxes[0];
  EXPECT_EQ("Error", box.Caption);
  EXPECT_EQ(text, box.Text);
  EXPECT_EQ(nullptr, box.Owner);
  EXPECT_EQ("error", box.Icon);
  EXPECT_EQ(std::vector<std::string>{"OK"}, box.Buttons);
}

std::string Lower(std::string text) {
  if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

TEST_F(LauncherE2E, RunsThePackedSetupProgramFromAPrivateTempFolder) {
  struct TRow {
    const char* Comment;
    const char* TempName;
  };
  const TRow rows[] = {
      {"a plain temporary folder", "Temp"},
      {"a temporary folder whose path holds spaces", "temp dir with spaces"},
  };
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    std::string temp = MakeFolder(row.TempName);
    DeleteFileA(Record.c_str());
    ClearVersionId();

    Rig::Outcome outcome = RunLauncher(launcher, temp);

    ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
    EXPECT_EQ(0u, outcome.ExitCode);
    EXPECT_TRUE(outcome.Boxes.empty()) << outcome.Boxes[0].Text;
    std::map<std::string, std::string> record = Rig::ReadRecord(Record);
    ASSERT_FALSE(record.empty()) << "the setup program did not run";
    // Started with its full path in quotes and nothing else, from a new
    // folder directly inside the temporary folder.
    EXPECT_EQ(Rig::Quoted(record["self"]), record["cmdline"]);
    std::string self = Lower(record["self"]);
    ASSERT_EQ(Lower(temp), self.substr(0, temp.size())) << record["self"];
    EXPECT_TRUE(std::regex_match(self.substr(temp.size()), std::regex(R"(qi-[0-9a-v]{13}\\installer\.exe)")))
        << record["self"];
    // In the launcher's own current folder.
    EXPECT_EQ(Lower(Medium), Lower(record["folder"]));
    EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
    TVersionId id = ReadVersionId();
    EXPECT_TRUE(id.Exists);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), id.Type);
    EXPECT_EQ(QUELLON_TEST_EDITION, id.Text);
  }
}

std::wstring Widen(const std::string& utf8) {
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(size > 0 ? size - 1 : 0, L'\0');
  if (size > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], size);
  return out;
}

std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
  return out;
}

// The names in a folder, read with the wide-character functions.
std::vector<std::string> WideFolderEntries(const std::wstring& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  TOwned<FindHandle> find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8(name));
  } while (FindNextFileW(find.Get(), &data));
  return names;
}

// TMP and TEMP for a scope, in their wide form: the ANSI form could not
// hold the names these tests give.
class WideTempFolder {
 public:
  explicit WideTempFolder(const std::wstring& folder) {
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
      wchar_t old[1024] = L"";
      DWORD length = GetEnvironmentVariableW(name, old, 1024);
      Saved.push_back({name, length > 0 && length < 1024, old});
      SetEnvironmentVariableW(name, folder.c_str());
    }
  }
  ~WideTempFolder() {
    for (const auto& saved : Saved) SetEnvironmentVariableW(saved.Name, saved.Existed ? saved.Value.c_str() : nullptr);
  }

 private:
  struct TSaved {
    const wchar_t* Name;
    bool Existed;
    std::wstring Value;
  };
  std::vector<TSaved> Saved;
};

TEST_F(LauncherE2E, TemporaryFoldersWithAnyNameAndLongPathsWork) {
  // Before the launcher used the wide-character functions, the first row
  // ended with "Invalid name." and exit code 1; before its folder names
  // were short and long paths took the long form, the second ended with
  // the extracting message.
  const std::wstring scratch = Widen(Scratch);
  struct TRow {
    const char* Comment;
    std::wstring TempPath;  // with its trailing backslash
  };
  std::wstring longTemp = scratch + L"long ";
  longTemp += std::wstring(234 - longTemp.size() - 1, L'x') + L"\\";
  const TRow rows[] = {
      {"a Cyrillic name, outside the ANSI code page",
       scratch + L"\x0412\x0440\x0435\x043C\x0435\x043D\x043D\x044B\x0435 \x0444\x0430\x0439\x043B\x044B\\"},
      {"a temporary path of 234 characters", longTemp},
  };
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    ASSERT_EQ(234u, longTemp.size());
    ASSERT_TRUE(CreateDirectoryW(row.TempPath.c_str(), nullptr)) << GetLastError();
    // The rig's own cleanup reads names in ANSI: this folder goes here.
    struct TRemove {
      const std::wstring& Folder;
      ~TRemove() { RemoveDirectoryW(Folder.c_str()); }
    } remove{row.TempPath};
    DeleteFileA(Record.c_str());

    Rig::Outcome outcome;
    {
      WideTempFolder temp(row.TempPath);
      Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", Record);
      outcome = Rig::RunAnswering(launcher, "", Medium, Rig::Streams::Inherited, 30000);
    }

    ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
    EXPECT_EQ(0u, outcome.ExitCode);
    EXPECT_TRUE(outcome.Boxes.empty()) << outcome.Boxes[0].Text;
    std::map<std::string, std::string> record = Rig::ReadRecord(Record);
    ASSERT_FALSE(record.empty()) << "the setup program did not run";
    // Started from a folder inside that temporary folder, whichever form
    // its path took.
    std::string self = record["self"];
    if (self.compare(0, 4, "\\\\?\\") == 0) self = self.substr(4);
    std::string expected = Utf8(row.TempPath);
    EXPECT_EQ(Lower(expected), Lower(self.substr(0, expected.size()))) << record["self"];
    std::vector<std::string> left = WideFolderEntries(row.TempPath);
    EXPECT_TRUE(left.empty()) << "left in the temporary folder: " << left[0];
    EXPECT_EQ(QUELLON_TEST_EDITION, ReadVersionId().Text);
  }
}

TEST_F(LauncherE2E, WhileTheSetupProgramRunsItsFolderCannotBeRenamedNorItsFileWritten) {
  // Wine runs every program elevated, so the launcher guards its folder as
  // an elevated one does. The setup program itself tries what another
  // process of the same user could try; without the held folder, Wine
  // renames a folder even while a program runs from it.
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  std::string temp = MakeFolder("Temp");
  Rig::ScopedEnvironment probe("QUELLON_TEST_PROBE", "1");

  Rig::Outcome outcome = RunLauncher(launcher, temp);

  ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
  EXPECT_EQ(0u, outcome.ExitCode);
  std::map<std::string, std::string> record = Rig::ReadRecord(Record);
  ASSERT_FALSE(record.empty()) << "the setup program did not run";
  EXPECT_EQ("refused", record["rename"]);
  EXPECT_EQ("refused", record["write"]);
  // Let go at the end: nothing is left.
  EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
}

TEST_F(LauncherE2E, SetupProgramThatFailsGivesTheExecutingMessage) {
  struct TRow {
    const char* Comment;
    int PayloadExit;
  };
  const TRow rows[] = {
      {"exit code 1", 1},
      {"another non-zero code is not passed on", 3010},
  };
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  std::string temp = MakeFolder("Temp");
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    DeleteFileA(Record.c_str());
    Rig::Outcome outcome = RunLauncher(launcher, temp, row.PayloadExit);
    ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
    EXPECT_EQ(1u, outcome.ExitCode);
    ExpectOnlyErrorBox(outcome, ExecuteText);
    EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the setup program did not run";
    EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
  }
}

TEST_F(LauncherE2E, LauncherWithoutPayloadGivesTheExtractingMessage) {
  std::string launcher = Medium + "\\QuellonInstaller.exe";
  ASSERT_TRUE(CopyFileA(Rig::WindowsPath(QUELLON_TEST_BARE_LAUNCHER).c_str(), launcher.c_str(), FALSE));
  std::string temp = MakeFolder("Temp");

  Rig::Outcome outcome = RunLauncher(launcher, temp);

  ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
  EXPECT_EQ(1u, outcome.ExitCode);
  ExpectOnlyErrorBox(outcome, ExtractText);
  EXPECT_TRUE(Rig::FolderEntries(temp).empty()) << "left in the temporary folder: " << Rig::FolderEntries(temp)[0];
  // The value is written before the extraction, so it stays.
  EXPECT_EQ(QUELLON_TEST_EDITION, ReadVersionId().Text);
}

TEST_F(LauncherE2E, ExistingVersionIdIsOverwrittenAsString) {
  struct TRow {
    const char* Comment;
    DWORD Type;
    std::string Data;
  };
  const DWORD seven = 7;
  const TRow rows[] = {
      {"an older string", REG_SZ, std::string("Lexivane_Trial_DEU_Other") + '\0'},
      {"a value of another type", REG_DWORD, std::string(reinterpret_cast<const char*>(&seven), sizeof(seven))},
  };
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  std::string temp = MakeFolder("Temp");
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    SetVersionId(row.Type, row.Data.data(), static_cast<DWORD>(row.Data.size()));
    Rig::Outcome outcome = RunLauncher(launcher, temp);
    ASSERT_TRUE(outcome.Ended) << Rig::Describe(outcome);
    EXPECT_EQ(0u, outcome.ExitCode);
    TVersionId id = ReadVersionId();
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), id.Type);
    EXPECT_EQ(QUELLON_TEST_EDITION, id.Text);
  }
}

TEST_F(LauncherE2E, InstallerFileAlreadyInTheTempFolderIsLeftAlone) {
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  std::string temp = MakeFolder("Temp");
  Rig::WriteWholeFile(temp + "Installer.exe", "someone else's file");

  Rig::Outcome outcome = RunLauncher(launcher, temp);

  ASSERT_TRUE(outcome.Ended) << Rig::Describe(outcome);
  EXPECT_EQ(0u, outcome.ExitCode);
  EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the setup program did not run";
  EXPECT_EQ("someone else's file", Rig::ReadWholeFile(temp + "Installer.exe"));
  EXPECT_EQ(std::vector<std::string>{"Installer.exe"}, Rig::FolderEntries(temp));
}

TEST_F(LauncherE2E, TemporaryFolderThatDoesNotExistIsReportedWithTheSystemsReason) {
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));
  std::string missing = Scratch + "no such folder\\";

  Rig::Outcome outcome = RunLauncher(launcher, missing);

  ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
  EXPECT_EQ(1u, outcome.ExitCode);
  ASSERT_EQ(1u, outcome.Boxes.size());
  EXPECT_EQ("Error", outcome.Boxes[0].Caption);
  // The system's text for "path not found", whatever its wording.
  for (const char* ownText : {NoSpaceText, ExtractText, ExecuteText}) EXPECT_NE(ownText, outcome.Boxes[0].Text);
  EXPECT_FALSE(outcome.Boxes[0].Text.empty());
  EXPECT_FALSE(ReadVersionId().Exists);
  EXPECT_TRUE(Rig::ReadRecord(Record).empty());
  EXPECT_FALSE(Rig::FileExists(missing));
}

}  // namespace
