// Where the medium lies: a folder whose name the ANSI code page cannot
// spell, and a folder that holds a DLL someone planted beside the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/rig/Rig.h"

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                                      static_cast<int>(wide.size()))));
  return wide;
}

std::string Ansi(const std::wstring& wide) {
  std::string text(wide.size() * 2, '\0');
  text.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0],
                                                      static_cast<int>(text.size()), nullptr, nullptr)));
  return text;
}

void WriteWide(const std::wstring& path, const std::string& content) {
  TOwned<FileHandle> file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(file.Valid()) << "cannot write " << Ansi(path);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
}

// A folder below the scratch medium that only the wide-character calls can
// name, removed with its files at the end (the rig's own clean-up goes
// through the ANSI calls, which cannot).
class WideFolder {
 public:
  WideFolder(const std::string& parent, const std::wstring& name) : FPath(Wide(parent) + L"\\" + name) {
    CreateDirectoryW(FPath.c_str(), nullptr);
  }
  ~WideFolder() {
    for (const wchar_t* file : {L"\\Pelmora.exe", L"\\Pelmora.ini"}) DeleteFileW((FPath + file).c_str());
    RemoveDirectoryW(FPath.c_str());
  }
  const std::wstring& Path() const { return FPath; }

 private:
  std::wstring FPath;
};

TEST(MediumFolderE2E, AMediumInAFolderWithACyrillicNameFindsItsConfiguration) {
  Rig::ScratchMedium medium("unicode folder");
  // "Меню установки": no character of it exists in code page 1252.
  WideFolder folder(medium.Dir(), L"\x041C\x0435\x043D\x044E \x0443\x0441\x0442\x0430\x043D\x043E\x0432\x043A\x0438");
  const std::wstring exe = folder.Path() + L"\\Pelmora.exe";
  ASSERT_TRUE(CopyFileW(Wide(Rig::PelmoraTestBuildExe()).c_str(), exe.c_str(), FALSE));
  WriteWide(folder.Path() + L"\\Pelmora.ini",
            "[PelmoraMain]\r\nFirstAction=Where\r\n[PelmoraActionsList]\r\nA=Where\r\n"
            "[PelmoraAction_Where]\r\nType=TestMessage\r\nName=Where\r\nText=cwd:\r\nShowCurrentDir=True\r\n"
            "Next=Exit\r\n");

  // Started from elsewhere, so that only the program's own path can lead it
  // to its folder.
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, Wide(medium.Dir()).c_str(),
                             &startup, &info));
  TOwned<KernelHandle> process(info.hProcess);
  TOwned<KernelHandle> thread(info.hThread);

  const Rig::MessageBoxView box = Rig::AnswerMessageBox(info.dwProcessId);
  EXPECT_EQ(box.Caption, "TestMessage") << "the configuration was not found: " << box.Text;
  // The current folder as the ANSI calls spell it (with question marks).
  EXPECT_EQ(box.Text, "cwd: " + Ansi(folder.Path())) << "the program's folder is not the current one";
  ASSERT_EQ(WaitForSingleObject(process.Get(), Rig::DefaultWait), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(process.Get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST(MediumFolderE2E, ADllPlantedBesideTheMenuIsNotLoadedOnItsBehalf) {
  Rig::ScratchMedium medium("planted dll");
  const std::string exe = medium.AddProgram(Rig::PelmoraTestBuildExe(), "Pelmora.exe");
  medium.AddProgram(Rig::BuildDir() + "\\tests\\win\\launcher\\QuellonPlanted.dll", "plantedprobe.dll");
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\r\nFirstAction=Probe\r\n[PelmoraActionsList]\r\nA=Probe\r\n"
                   "[PelmoraAction_Probe]\r\nType=TestLoadLibrary\r\nName=Probe\r\nLibrary=plantedprobe.dll\r\n");
  Rig::Process program(exe, medium.Dir());
  const Rig::MessageBoxView box = Rig::AnswerMessageBox(program.Pid());
  EXPECT_EQ(box.Caption, "TestLoadLibrary");
  EXPECT_EQ(box.Text, "not loaded") << "the program's own folder is still searched for DLLs";
  DWORD code = 99;
  ASSERT_TRUE(program.WaitExit(Rig::DefaultWait, &code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
