// Texts and paths in any script, on a Windows whose ANSI code page is the
// Western one: what the script says reaches the user's screen and the
// started program character for character, read back with the wide calls.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/ActionsE2E.h"
#include "tests/shared/PictureFiles.h"

namespace {

using namespace ActionsE2E;

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(n > 0 ? n : 0));
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  std::string text(wide.size() * 4, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0],
                                    static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

// A folder only the wide calls can name, below the scratch medium, removed
// with everything in it at the end (the rig's clean-up goes through the
// ANSI calls, which cannot name it).
class TWideFolder {
 public:
  explicit TWideFolder(const std::string& path) : FPath(path) {
    EXPECT_TRUE(CreateDirectoryW(Wide(path).c_str(), nullptr)) << path;
  }
  ~TWideFolder() { Remove(Wide(FPath)); }
  TWideFolder(const TWideFolder&) = delete;
  TWideFolder& operator=(const TWideFolder&) = delete;
  const std::string& Path() const { return FPath; }

  void Write(const std::string& relative, const std::string& content) const {
    HANDLE file =
        CreateFileW(Wide(FPath + "\\" + relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << relative;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
    CloseHandle(file);
  }
  void MakeDir(const std::string& relative) const {
    EXPECT_TRUE(CreateDirectoryW(Wide(FPath + "\\" + relative).c_str(), nullptr)) << relative;
  }
  void Copy(const std::string& from, const std::string& relative) const {
    EXPECT_TRUE(CopyFileW(Wide(from).c_str(), Wide(FPath + "\\" + relative).c_str(), FALSE)) << relative;
  }

 private:
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          Remove(path);
        else
          DeleteFileW(path.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }
  std::string FPath;
};

// Starts the program at path from the folder from, with the wide call.
PROCESS_INFORMATION StartWide(const std::string& path, const std::string& from) {
  std::wstring commandLine = L"\"" + Wide(path) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  EXPECT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, Wide(from).c_str(),
                             &startup, &info))
      << path;
  return info;
}

// What the recorder wrote, without the CR of its text mode.
std::string Record(const Rig::ScratchMedium& medium, const std::string& name) {
  std::string written;
  for (const char c : medium.ReadFile(name))
    if (c != '\r') written += c;
  return written;
}

// The static control of a message box that holds its text.
const int MessageBoxTextId = 0xFFFF;

// The script's UTF-8 text in one of the encodings the reader takes.
enum class TSaved { Utf8, Utf8Marked, Utf16, Utf16BigEndian, Utf16Unmarked };
std::string Saved(const std::string& utf8, TSaved as) {
  if (as == TSaved::Utf8) return utf8;
  if (as == TSaved::Utf8Marked) return "\xEF\xBB\xBF" + utf8;
  std::string bytes = as == TSaved::Utf16 ? "\xFF\xFE" : as == TSaved::Utf16BigEndian ? "\xFE\xFF" : "";
  for (const wchar_t unit : Wide(utf8)) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += as == TSaved::Utf16BigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct ScriptRow {
  const char* Script;
  TSaved As;
  std::string Question;
  std::string Title;
};

TEST(UnicodeTextsE2E, AQuestionBoxShowsTheScriptsCharactersInEveryScript) {
  const ScriptRow rows[] = {
      {"Cyrillic, UTF-8", TSaved::Utf8, u8"Установить программу?", u8"Меню установки"},
      {"Greek, UTF-8 with a mark", TSaved::Utf8Marked, u8"Εγκατάσταση του προγράμματος;", u8"Καλώς ήρθατε"},
      {"Polish, UTF-16", TSaved::Utf16, u8"Zainstalować program w Łodzi?", u8"Żółw — instalator"},
      {"Japanese, UTF-16 big-endian", TSaved::Utf16BigEndian, u8"プログラムをインストールしますか？", u8"セットアップ"},
      {"Chinese, UTF-16 without a mark", TSaved::Utf16Unmarked, u8"要安装此程序吗？", u8"安装程序"},
  };
  int n = 0;
  for (const ScriptRow& row : rows) {
    SCOPED_TRACE(row.Script);
    Medium medium("unicode question " + std::to_string(n++));
    medium.WriteFile("Pelmora.ini",
                     Saved("[PelmoraMain]\r\nFirstAction=Ask\r\n[PelmoraActionsList]\r\nA=Ask\r\n"
                           "[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nQuestion=Q\r\nTitle=T\r\n"
                           "ActionIfYes=Exit\r\nActionIfNo=Exit\r\n[Strings_All]\r\nQ=" +
                               row.Question + "\r\nT=" + row.Title + "\r\n",
                           row.As));
    Rig::Process program(medium.Exe, medium.Dir());
    HWND box = Rig::WaitForMessageBox(program.Pid());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Rig::WideText(GetDlgItem(box, MessageBoxTextId)), Wide(row.Question)) << "the question";
    EXPECT_EQ(Rig::WideText(box), Wide(row.Title)) << "the caption";
    Rig::PressButton(box, "No");
    DWORD code = 99;
    ASSERT_TRUE(program.WaitExit(ExitWait, &code));
    EXPECT_EQ(code, 0u);
  }
}

TEST(UnicodeTextsE2E, AProgramInAFolderNamedInCyrillicStartsWithTheScriptsCommandLine) {
  Medium medium("unicode program");
  const std::string folder = u8"Установка", program = u8"Настройка.exe";
  const TWideFolder programs(medium.Dir() + "\\" + folder);
  programs.Copy(Rig::TestProgram("LauncherRecorder"), program);
  const std::string parameters = u8"«Ελληνικά» 日本語 Łódź";
  medium.WriteFile("Pelmora.ini",
                   "\xEF\xBB\xBF[PelmoraMain]\r\nFirstAction=Run\r\n[PelmoraActionsList]\r\nA=Run\r\n"
                   "[PelmoraAction_Run]\r\nType=ExecuteProgram\r\nName=Run\r\nExePath=" +
                       folder + "\\" + program + "\r\nExeParameters=" + parameters + "\r\nActionAfter=Exit\r\n");
  {
    Rig::ScopedEnvironment record("QUELLON_TEST_RECORD", medium.Dir() + "\\record.txt");
    RunToEnd(medium, medium.Dir());
  }
  // The recorder writes its wide command line, folder and path in UTF-8.
  const std::string written = Record(medium, "record.txt");
  EXPECT_NE(written.find("cmdline=\"" + folder + "\\" + program + "\" " + parameters + "\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("self=" + medium.Dir() + "\\" + folder + "\\" + program + "\n"), std::string::npos) << written;
  EXPECT_NE(written.find("folder=" + medium.Dir() + "\n"), std::string::npos) << written;
}

// The script of a menu of either kind with one group of two entries, the
// first the recorder in a folder named in Cyrillic; all in UTF-8.
std::string MenuScript(const std::string& type) {
  return "[PelmoraMain]\r\nFirstAction=Menu\r\n[PelmoraActionsList]\r\nA=Menu\r\n"
         "[PelmoraAction_Menu]\r\nType=" +
         type +
         "\r\nName=Menu\r\nTitle=T\r\nHeaderCaption=H\r\nCaption=C\r\nInstallButtonCaption=I\r\n"
         "ExitButtonCaption=X\r\nGroupCount=1\r\nGroup0=G\r\n"
         "[InstallerGroupsList]\r\nG=G\r\n"
         "[InstallerGroup_G]\r\nName=G\r\nTitle=GT\r\nIconFilePath="
         u8"Значки\\диск.ico"
         "\r\nCount=2\r\nActionAfter=Exit\r\n"
         "Installer0_Caption=One\r\nInstaller0_ExePath=P\r\nInstaller0_ExeParams=Par\r\n"
         "Installer1_Caption=Two\r\nInstaller1_ExePath=P\r\n"
         "[Strings_All]\r\n"
         u8"T=セットアップ — Меню\r\nH=Εγκατάσταση\r\nC=请选择:\r\nI=&Установить\r\n"
         u8"X=Έ&ξοδος\r\nGT=Programy z Łodzi\r\nOne=Żółw — 程序\r\nTwo=Программа Ω\r\n"
         u8"P=Установка\\Настройка.exe\r\nPar=«Ελληνικά» 日本語\r\n";
}

TEST(UnicodeTextsE2E, BothMenusInAFolderNamedInCyrillicShowTheScriptsTextsAndStartItsInstaller) {
  const struct {
    const char* Type;
    Rig::ControlKind EntryKind;  // the kind of control an entry is
  } menus[] = {{"InstallDialog", Rig::ControlKind::RadioButton}, {"InstallDialogXP", Rig::ControlKind::ComboBox}};
  int n = 0;
  for (const auto& menu : menus) {
    SCOPED_TRACE(menu.Type);
    Rig::ScratchMedium scratch("unicode menu " + std::to_string(n++));
    const TWideFolder folder(scratch.Dir() + u8"\\Меню установки");
    folder.Copy(Rig::PelmoraExe(), "Pelmora.exe");
    folder.Write("Pelmora.ini", MenuScript(menu.Type));
    folder.MakeDir(u8"Значки");
    folder.Write(u8"Значки\\диск.ico", PictureFiles::Icon(32, 8));
    folder.MakeDir(u8"Установка");
    folder.Copy(Rig::TestProgram("LauncherRecorder"), u8"Установка\\Настройка.exe");

    Rig::ScopedEnvironment record("QUELLON_TEST_RECORD", scratch.Dir() + "\\record.txt");
    // Started from elsewhere: only its own path leads it to its folder.
    const PROCESS_INFORMATION started = StartWide(folder.Path() + "\\Pelmora.exe", scratch.Dir());
    ASSERT_NE(started.hProcess, nullptr);
    TOwned<KernelHandle> process(started.hProcess);
    TOwned<KernelHandle> thread(started.hThread);
    HWND form = Rig::WaitForWindow(started.dwProcessId, "PelmoraForm", nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Utf8(Rig::WideText(form)), u8"セットアップ — Меню") << "the title";

    std::vector<std::string> entries, buttons;
    HWND install = nullptr;
    for (const Rig::Control& c : Rig::Controls(form)) {
      if (c.Kind == Rig::ControlKind::RadioButton) entries.push_back(Utf8(Rig::WideText(c.Handle)));
      if (c.Kind == Rig::ControlKind::ComboBox)
        for (int i = 0; i < Rig::ComboCount(c.Handle); ++i) entries.push_back(Utf8(Rig::ComboItemWide(c.Handle, i)));
      if (c.Kind != Rig::ControlKind::PushButton) continue;
      buttons.push_back(Utf8(Rig::WideText(c.Handle)));
      if (buttons.back() == u8"&Установить") install = c.Handle;
    }
    EXPECT_EQ(entries, (std::vector<std::string>{u8"Żółw — 程序", u8"Программа Ω"})) << "the entries";
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), u8"&Установить"), buttons.end()) << "the install button";
    if (menu.EntryKind == Rig::ControlKind::RadioButton)
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), u8"Έ&ξοδος"), buttons.end()) << "the exit button";

    ASSERT_NE(install, nullptr);
    Rig::Press(install);
    ASSERT_EQ(WaitForSingleObject(process.Get(), ExitWait), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 0u);
    const std::string written = Record(scratch, "record.txt");
    EXPECT_NE(written.find(u8"cmdline=\"Установка\\Настройка.exe\" «Ελληνικά» 日本語\n"), std::string::npos) << written;
    EXPECT_NE(written.find("folder=" + folder.Path() + "\n"), std::string::npos)
        << written << "the menu's folder is the current one";
  }
}

TEST(UnicodeTextsE2E, DetectProgramReadsAKeyAndValueNamedInCyrillicAndTestsTheFolderTheyName) {
  Medium medium("unicode detect");
  medium.AddRecorder("outcome.exe");
  const TWideFolder installed(medium.Dir() + u8"\\Программа установлена");
  const std::string key = u8"Software\\PelmoraE2E\\Обнаружение " + std::to_string(GetCurrentProcessId());
  {
    TOwned<RegistryKey> written;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              written.Receive(), nullptr),
              ERROR_SUCCESS);
    const struct {
      std::string Name, Folder;
    } values[] = {{u8"Папка", installed.Path()}, {u8"Φάκελος", medium.Dir() + u8"\\Программа удалена"}};
    for (const auto& value : values) {
      const std::wstring data = Wide(value.Folder);
      EXPECT_EQ(RegSetValueExW(written.Get(), Wide(value.Name).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                ERROR_SUCCESS);
    }
  }
  const struct {
    const char* What;
    std::string ValueName;
    const char* Expected;
  } cases[] = {
      {"a value naming a folder that exists", u8"Папка", "yes"},
      {"the same name in capitals, as the registry compares names", u8"ПАПКА", "yes"},
      {"a value naming a folder that does not", u8"Φάκελος", "no"},
      {"a value that is not there", u8"Папки", "no"},
  };
  std::string list, sections;
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i), next = i + 1 < count ? "D" + std::to_string(i + 1) : "Exit";
    list += "D" + n + "=D" + n + "\r\nY" + n + "=Y" + n + "\r\nN" + n + "=N" + n + "\r\n";
    sections += "[PelmoraAction_D" + n + "]\r\nType=DetectProgram\r\nName=D" + n +
                "\r\nRootKey=HKEY_CURRENT_USER\r\nKey=" + key + "\r\nValueName=" + cases[i].ValueName +
                "\r\nActionIfExists=Y" + n + "\r\nActionIfNotExists=N" + n + "\r\n";
    for (const char* outcome : {"Y", "N"})
      sections += std::string("[PelmoraAction_") + outcome + n + "]\r\nType=ExecuteProgram\r\nName=" + outcome + n +
                  "\r\nExePath=outcome.exe\r\nExeParameters=" + n + " " + (outcome[0] == 'Y' ? "yes" : "no") +
                  "\r\nActionAfter=" + next + "\r\n";
  }
  medium.WriteFile("Pelmora.ini", "[PelmoraMain]\r\nFirstAction=D0\r\n[PelmoraActionsList]\r\n" + list + sections);
  RunToEnd(medium, medium.Dir());
  RegDeleteKeyW(HKEY_CURRENT_USER, Wide(key).c_str());

  const auto runs = medium.Runs("outcome.exe");
  ASSERT_EQ(runs.size(), static_cast<size_t>(count)) << "the chain broke off";
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(runs[i].CommandLine, "\"outcome.exe\" " + std::to_string(i) + " " + cases[i].Expected) << cases[i].What;
}

TEST(UnicodeTextsE2E, AnErrorNamesAFileOfACyrillicFolderAsTheScriptWritesIt) {
  Medium medium("unicode error");
  const TWideFolder icons(medium.Dir() + u8"\\Значки");
  icons.Write(u8"пусто.ico", "");
  std::string script = MenuScript("InstallDialogXP");
  const std::string icon = u8"Значки\\диск.ico";
  script.replace(script.find(icon), icon.size(), u8"Значки\\пусто.ico");
  medium.WriteFile("Pelmora.ini", script);
  Rig::Process program(medium.Exe, medium.Dir());
  HWND box = Rig::WaitForMessageBox(program.Pid());
  ASSERT_NE(box, nullptr);
  const std::string text = Utf8(Rig::WideText(GetDlgItem(box, MessageBoxTextId)));
  EXPECT_NE(text.find(u8"Cannot load the picture \"Значки\\пусто.ico\""), std::string::npos) << text;
  Rig::PressButton(box, "OK");
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(ExitWait, &code));
  EXPECT_EQ(code, 1u);
}

}  // namespace
