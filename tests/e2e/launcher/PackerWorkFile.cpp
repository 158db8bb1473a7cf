// The packer's work file: files beside the output that the packer did not
// create (an older "<output>.packing", another packer's work) are neither
// overwritten nor removed, whether packing succeeds or fails, and the
// packer leaves no work file of its own behind.
#include <algorithm>

#include "LauncherFixture.h"

namespace {

class PackerWorkFile : public LauncherFixture {};

TEST_F(PackerWorkFile, FilesThePackerDidNotCreateAreLeftAlone) {
  const std::string launcher = Rig::WindowsPath(QUELLON_TEST_LAUNCHER);
  const std::string recorder = Rig::WindowsPath(QUELLON_TEST_RECORDER);
  const std::string folderOutput = MakeFolder("taken");
  struct TRow {
    const char* Comment;
    std::string Output;
    DWORD ExpectedExit;
  };
  const TRow rows[] = {
      {"a successful pack", Medium + "\\Packed.exe", 0},
      // The work file is written, then cannot replace a folder.
      {"a pack that fails after writing its work file", folderOutput.substr(0, folderOutput.size() - 1), 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    // The name the packer once used for its work file, and one of the
    // names it uses now (the process number of another packer).
    const std::string others[] = {row.Output + ".packing", row.Output + ".4242-0.packing"};
    for (const std::string& other : others) Rig::WriteWholeFile(other, "someone else's file");
    std::string folder = row.Output.substr(0, row.Output.find_last_of('\\'));
    std::vector<std::string> before = Rig::FolderEntries(folder);

    Rig::Outcome packed =
        RunPacker(Rig::Quoted(launcher) + " " + Rig::Quoted(recorder) + " " + Rig::Quoted(row.Output));

    ASSERT_TRUE(packed.Ended) << Rig::Describe(packed);
    EXPECT_EQ(row.ExpectedExit, packed.ExitCode) << Rig::Describe(packed);
    for (const std::string& other : others) {
      EXPECT_EQ("someone else's file", Rig::ReadWholeFile(other)) << other;
    }
    // Nothing new beside the output but the output itself.
    std::vector<std::string> after = Rig::FolderEntries(folder);
    if (row.ExpectedExit == 0) before.push_back(row.Output.substr(row.Output.find_last_of('\\') + 1));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    for (const std::string& other : others) DeleteFileA(other.c_str());
  }
}

}  // namespace
