// The whole launcher run on the Win32 layer, with a temporary folder that
// leads through a link to a folder whose name ends in a dot, and the twin
// folder without the dot holding a program of somebody else's under the
// private folder's name. Run by link-folder.sh, which makes the folders and
// the link on the Unix side; skipped without it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstallerRun.h"
#include "launcher/Sha256.h"
#include "platform/win32/launcher/Win32LauncherSystem.h"
#include "tests/native/launcher/ProgramImage.h"
#include "tests/rig/Rig.h"

namespace {

// The real system, but for what the test must choose: the temporary
// folder, the folder's name (all random bits zero), the launcher's own
// image (carrying the recorder), the registry and the boxes. The launcher
// runs on this class itself, as the program runs on the Win32 system, so
// these take the place of the Win32 system's own.
class TDecoySystem : public TWin32LauncherSystem {
 public:
  std::u16string Temp;
  std::string Image;
  std::vector<std::string> Boxes;

  bool ReadTempFolder(TPathBuffer& folder) { return folder.Assign(Temp.c_str()); }
  bool ReadRandomBytes(uint8_t* buffer, uint32_t count) {
    std::memset(buffer, 0, count);
    return true;
  }
  bool ReadOwnImage(uint32_t offset, void* buffer, uint32_t count) {
    if (uint64_t{offset} + count > Image.size()) return false;
    std::memcpy(buffer, Image.data() + offset, count);
    return true;
  }
  bool WriteMachineString(const char*, const char*, const char*) { return true; }
  void ShowErrorBox(const char* text) { Boxes.push_back(text); }
  // The system's reason, which the Win32 system would show in a box of its
  // own: recorded as a box too.
  void ReportSystemError() { Boxes.push_back("(the system's reason)"); }
};

const TLauncherSettings Settings = {"SOFTWARE\\QuellonTest", "Test_Edition"};

TEST(Win32LauncherLinksRun, TheProgramStartedIsTheFileWrittenWhereThePlainPathLeadsToATwinFolder) {
  char given[MAX_PATH] = "";
  if (GetEnvironmentVariableA("QUELLON_TEST_LINK_FOLDER", given, sizeof(given)) == 0) {
    GTEST_SKIP() << "run by link-folder.sh, which makes the links";
  }
  const std::string dir = given;
  // "dotlink" leads to the folder "x."; "x" is its twin.
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dir + "\\dotlink\\.").c_str()));
  const std::string recorder = Rig::ReadWholeFile(Rig::TestProgram("LauncherRecorder"));
  ASSERT_FALSE(recorder.empty());
  const std::string decoyFolder = dir + "\\x\\qi-0000000000000";
  const std::string decoy = decoyFolder + "\\Installer.exe";
  ASSERT_TRUE(CreateDirectoryA(decoyFolder.c_str(), nullptr));
  Rig::WriteWholeFile(decoy, recorder);

  TDecoySystem system;
  const std::string temp = dir + "\\dotlink\\";
  system.Temp = std::u16string(temp.begin(), temp.end());
  system.Image = MappedImage(ProgramImage({{10, LauncherResources::MarkerName, 0, "launcher"},
                                           {10, LauncherResources::PayloadName, 0, recorder},
                                           {10, LauncherResources::HashName, 0, Sha256Of(recorder)}})
                                 .Bytes);
  const std::string record = dir + "\\record.txt";
  Rig::ScopedEnvironment environment("QUELLON_TEST_RECORD", record);
  TQuellonInstallerOn<TDecoySystem> installer(system, Settings);

  EXPECT_EQ(1, installer.Run());

  std::map<std::string, std::string> ran = Rig::ReadRecord(record);
  EXPECT_TRUE(ran.empty()) << "started: " << ran["self"];
  EXPECT_EQ(std::vector<std::string>{LauncherTexts::ExecuteMessage}, system.Boxes);
  // The genuine folder is gone; the other program is as it was.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dir + "\\dotlink\\qi-0000000000000").c_str()));
  EXPECT_EQ(recorder, Rig::ReadWholeFile(decoy));
}

}  // namespace
