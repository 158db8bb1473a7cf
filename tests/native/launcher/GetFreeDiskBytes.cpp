// The free space of a drive as the launcher measures it: the drive's
// number names its root, and a failure counts as -1 bytes.
#include <gtest/gtest.h>

#include "FakeLauncherSystem.h"
#include "launcher/QuellonInstaller.h"

namespace {

TEST(GetFreeDiskBytes, DriveNumbersAndArithmetic) {
  struct TRow {
    const char* Comment;
    uint8_t Drive;
    bool Fails;
    const char* ExpectedRoot;
    double Expected;
  };
  const TRow rows[] = {
      {"drive 0: no root path, the current drive", 0, false, "(current)", 4096.0 * 1000000},
      {"drive 1 is A:", 1, false, "A:\\", 4096.0 * 1000000},
      {"drive 3 is C:", 3, false, "C:\\", 4096.0 * 1000000},
      {"drive 26 is Z:", 26, false, "Z:\\", 4096.0 * 1000000},
      {"failure gives -1", 3, true, "C:\\", -1.0},
  };
  for (const TRow& row : rows) {
    TFakeLauncherSystem system;
    system.DiskFails = row.Fails;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.Expected, installer.GetFreeDiskBytes(row.Drive)) << row.Comment;
    ASSERT_EQ(1u, system.DiskRootsAsked.size()) << row.Comment;
    EXPECT_EQ(row.ExpectedRoot, system.DiskRootsAsked[0]) << row.Comment;
  }
}

}  // namespace
