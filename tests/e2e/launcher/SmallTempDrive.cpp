// The free-space test on a real small drive. small-drive.sh gives Wine a
// drive backed by a tmpfs of a chosen size and names it here:
//   QUELLON_TEMP_DRIVE         the drive's root ("Q:\"), used as TMP and TEMP
//   QUELLON_TEMP_DRIVE_ENOUGH  1 when its free space reaches 10,000,000 bytes
#include <cstdlib>

#include "LauncherFixture.h"

namespace {

class SmallTempDrive : public LauncherFixture {};

TEST_F(SmallTempDrive, FreeSpaceIsMeasuredOnTheTempFoldersDrive) {
  const char* drive = std::getenv("QUELLON_TEMP_DRIVE");
  const char* enoughText = std::getenv("QUELLON_TEMP_DRIVE_ENOUGH");
  if (!drive || !enoughText) GTEST_SKIP() << "run by small-drive.sh, which provides the drive";
  const bool enough = std::string(enoughText) == "1";
  ASSERT_TRUE(Rig::FolderEntries(drive).empty()) << "the drive must start empty";
  std::string launcher = PackLauncher(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER));

  Rig::Outcome outcome = RunLauncher(launcher, drive);

  ASSERT_TRUE(outcome.Ended) << "the launcher did not end: " << Rig::Describe(outcome);
  if (enough) {
    EXPECT_EQ(0u, outcome.ExitCode);
    EXPECT_TRUE(outcome.Boxes.empty()) << outcome.Boxes[0].Text;
    EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the setup program did not run";
  } else {
    EXPECT_EQ(1u, outcome.ExitCode);
    ASSERT_EQ(1u, outcome.Boxes.size());
    EXPECT_EQ("Error", outcome.Boxes[0].Caption);
    EXPECT_EQ(NoSpaceText, outcome.Boxes[0].Text);
    EXPECT_EQ("error", outcome.Boxes[0].Icon);
    // Nothing written to the registry or the temporary folder, nothing run.
    EXPECT_FALSE(ReadVersionId().Exists);
    EXPECT_TRUE(Rig::ReadRecord(Record).empty());
  }
  EXPECT_TRUE(Rig::FolderEntries(drive).empty()) << "left on the drive: " << Rig::FolderEntries(drive)[0];
}

}  // namespace
