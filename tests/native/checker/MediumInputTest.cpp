// How the checker finds a medium's configuration: a folder or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace fs = std::filesystem;

namespace {

struct OpenRow {
  const char* What;
  std::vector<std::string> Files;  // in a fresh folder
  std::string Given;               // relative to it
  bool Opens;
  std::string Found;  // the file name found, or the end of the message
};

TEST(MediumInputTest, FindsTheConfigurationOfAFolderOrFile) {
  const std::vector<OpenRow> rows = {
      {"Pelmora.ini in any letter case", {"PELMORA.INI", "Other.ini"}, "", true, "PELMORA.INI"},
      {"the .ini beside a program of its name", {"Setup.exe", "Setup.ini", "Notes.ini"}, "", true, "Setup.ini"},
      {"the only .ini", {"Menu.ini"}, "", true, "Menu.ini"},
      {"a file named directly", {"a.ini", "b.ini"}, "b.ini", true, "b.ini"},
      {"no .ini at all", {"Readme.txt"}, "", false, "no configuration file (.ini) in the folder"},
      {"several, none of them Pelmora.ini", {"a.ini", "b.ini"}, "", false, "name the one to check"},
      {"a file that is not there", {}, "missing.ini", false, "cannot read the file: No such file or directory"},
  };
  for (const OpenRow& row : rows) {
    const fs::path folder = fs::path(::testing::TempDir()) / "pelmora-check-open";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& file : row.Files) std::ofstream(folder / file) << "[S]\n";
    TMediumInput input;
    std::string message;
    const bool opened = OpenMedium((folder / row.Given).string(), input, message);
    EXPECT_EQ(row.Opens, opened) << row.What << ": " << message;
    const std::string& shown = opened ? input.IniPath : message;
    EXPECT_TRUE(shown.size() >= row.Found.size() &&
                shown.compare(shown.size() - row.Found.size(), std::string::npos, row.Found) == 0)
        << row.What << ": expected to end with \"" << row.Found << "\", got \"" << shown << "\"";
    if (opened) EXPECT_EQ("[S]\n", input.Text) << row.What;
    fs::remove_all(folder);
  }
}

}  // namespace
