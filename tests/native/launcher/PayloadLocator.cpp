// The payload found in the launcher's own file through the file's resource
// directory: 32-bit and 64-bit programs, damaged directories.
#include "launcher/PayloadLocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeLauncherSystem.h"
#include "LauncherFiles.h"
#include "ProgramImage.h"

namespace {

using namespace ImageBytes;
using namespace LauncherImageLayout;

TEST(PayloadLocator, FindsAppDataInTheFileOrRefusesADamagedDirectory) {
  struct TRow {
    const char* Comment;
    bool Pe32Plus;
    std::function<void(std::string&)> Damage;  // null: a sound image
  };
  // The word at 0x3C in the DOS header says where the PE signature lies. The resource directory is
  // the third 8-byte data directory, hence the + 16 after the 96 bytes that precede the table in a
  // 32-bit optional header. In a name entry the high bit says that the rest is the offset of a
  // counted name.
  const TRow rows[] = {
      {"32-bit program", false, nullptr},
      {"64-bit program", true, nullptr},
      {"name stored in small letters", false, [](std::string& i) { i[RawAt + 0xC2] = 'a'; }},
      {"no MZ", false, [](std::string& i) { i[0] = 'X'; }},
      {"no PE signature", false, [](std::string& i) { i[PeAt] = 'X'; }},
      {"unknown optional header", false, [](std::string& i) { i[PeAt + 24] = 0x07; }},
      {"new header beyond the file", false, [](std::string& i) { Put32(i, 0x3C, 0x7FFFFFF0); }},
      {"resource directory outside every section", false,
       [](std::string& i) { Put32(i, PeAt + 24 + 96 + 16, 0x9000); }},
      {"section data beyond the file", false, [](std::string& i) { Put32(i, SectionAt(false) + 20, 0xFFFFFF00); }},
      {"data entry larger than its section", false,
       [](std::string& i) { Put32(i, RawAt + 0x94, Get32(i, RawAt + 0x94) + 1); }},
      {"payload named otherwise", false, [](std::string& i) { i[RawAt + 0xC2] = 'B'; }},
      {"name beyond the directory", false,
       [](std::string& i) { Put32(i, RawAt + 0x20 + 24, 0x80000000u | 0x7FFFFFF0); }},
      {"type entry that is no directory", false,
       [](std::string& i) { Put32(i, RawAt + 28, Get32(i, RawAt + 28) & 0x7FFFFFFF); }},
  };
  const std::string payload = "MZ the setup program";
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    uint32_t expectedOffset = 0;
    std::string image = LauncherImage(payload, true, row.Pe32Plus, &expectedOffset);
    // Each row damages an image of its own, so one row's change cannot hide or cause another's
    // result.
    if (row.Damage) row.Damage(image);
    TStringFile file(image);
    uint32_t offset = 0, size = 0;
    bool found = FindRawDataResource(file, "APPDATA", offset, size);
    // Two kinds of row must succeed: those without damage, and the one that only changes the case
    // of a stored letter. Any other new row with a Damage function is expected to be refused.
    bool sound = !row.Damage || std::string(row.Comment) == "name stored in small letters";
    ASSERT_EQ(sound, found);
    if (found) {
      EXPECT_EQ(expectedOffset, offset);
      EXPECT_EQ(payload.size(), size);
    }
  }
}

TEST(PayloadLocator, WithoutAppDataFindsNothing) {
  std::string image = LauncherImage("", false);
  TStringFile file(image);
  uint32_t offset = 0, size = 0;
  // A false result alone would also come from an image that cannot be read at all; the second
  // lookup on the same file rules that out.
  EXPECT_FALSE(FindRawDataResource(file, "APPDATA", offset, size));
  // The marker beside it is found the same way.
  EXPECT_TRUE(FindRawDataResource(file, "QUELLONLAUNCHER", offset, size));
}

}  // namespace
