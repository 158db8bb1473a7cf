// The name of the private folder the launcher extracts into: "qi-" and
// thirteen characters that carry every bit of the random draw.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FakeLauncherSystem.h"
#include "launcher/QuellonInstaller.h"

namespace {

TEST(PrivateFolderName, CarriesAllSixtyFourRandomBitsInThirteenCharacters) {
  auto nameFor = [](const std::vector<uint8_t>& draw) {
    TFakeLauncherSystem system;
    system.RandomDraws = {draw};
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(0, installer.Run());
    std::string line = system.CommandLines.empty() ? "" : system.CommandLines[0];
    size_t start = line.find("qi-"), end = line.find("\\Installer.exe");
    return start == std::string::npos || end == std::string::npos ? line : line.substr(start, end - start);
  };
  struct TRow {
    const char* Comment;
    std::vector<uint8_t> Draw;
    const char* Expected;
  };
  const TRow rows[] = {
      {"all zeros", {0, 0, 0, 0, 0, 0, 0, 0}, "qi-0000000000000"},
      {"all ones: the last character holds the last 4 bits",
       {255, 255, 255, 255, 255, 255, 255, 255},
       "qi-vvvvvvvvvvvvu"},
      {"counting bytes", {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}, "qi-208h44ok2kb1e"},
  };
  for (const TRow& row : rows) EXPECT_EQ(row.Expected, nameFor(row.Draw)) << row.Comment;
  // Every single bit changes the name: none is lost on the way.
  std::set<std::string> names = {nameFor(std::vector<uint8_t>(8, 0))};
  for (int bit = 0; bit < 64; ++bit) {
    std::vector<uint8_t> draw(8, 0);
    draw[bit / 8] = static_cast<uint8_t>(0x80 >> (bit % 8));
    std::string name = nameFor(draw);
    EXPECT_TRUE(names.insert(name).second) << "bit " << bit << " gives a name seen before: " << name;
    EXPECT_EQ(16u, name.size()) << name;
  }
}

}  // namespace
