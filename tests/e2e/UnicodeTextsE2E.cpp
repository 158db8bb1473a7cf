// Texts and paths in any script, on a Windows whose ANSI code page is the
// Western one: what the script says reaches the user's screen and the
// started program character for character, read back with the wide calls.
#include <windows.h>

#include <string>

#include "tests/e2e/ActionsE2E.h"

namespace {

using namespace ActionsE2E;

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(n > 0 ? n : 0));
  return wide;
}

// The static control of a message box that holds its text.
const int MessageBoxTextId = 0xFFFF;

struct ScriptRow {
  const char* Script;
  std::string Question;
  std::string Title;
};

TEST(UnicodeTextsE2E, AQuestionBoxShowsTheScriptsCharactersInEveryScript) {
  const ScriptRow rows[] = {
      {"Cyrillic", u8"Установить программу?", u8"Меню установки"},
      {"Greek", u8"Εγκατάσταση του προγράμματος;", u8"Καλώς ήρθατε"},
      {"Polish", u8"Zainstalować program w Łodzi?", u8"Żółw — instalator"},
      {"Japanese", u8"プログラムをインストールしますか？", u8"セットアップ"},
      {"Chinese", u8"要安装此程序吗？", u8"安装程序"},
  };
  int n = 0;
  for (const ScriptRow& row : rows) {
    SCOPED_TRACE(row.Script);
    Medium medium("unicode question " + std::to_string(n++));
    medium.WriteFile("Pelmora.ini",
                     "[PelmoraMain]\r\nFirstAction=Ask\r\n[PelmoraActionsList]\r\nA=Ask\r\n"
                     "[PelmoraAction_Ask]\r\nType=YesNoQuestion\r\nName=Ask\r\nQuestion=Q\r\nTitle=T\r\n"
                     "ActionIfYes=Exit\r\nActionIfNo=Exit\r\n[Strings_All]\r\nQ=" +
                         row.Question + "\r\nT=" + row.Title + "\r\n");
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
  ASSERT_TRUE(CreateDirectoryW(Wide(medium.Dir() + "\\" + folder).c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(Wide(Rig::TestProgram("LauncherRecorder")).c_str(),
                        Wide(medium.Dir() + "\\" + folder + "\\" + program).c_str(), FALSE));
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
  std::string written;
  for (const char c : medium.ReadFile("record.txt"))
    if (c != '\r') written += c;  // written in text mode
  EXPECT_NE(written.find("cmdline=\"" + folder + "\\" + program + "\" " + parameters + "\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("self=" + medium.Dir() + "\\" + folder + "\\" + program + "\n"), std::string::npos) << written;
  EXPECT_NE(written.find("folder=" + medium.Dir() + "\n"), std::string::npos) << written;
}

}  // namespace
