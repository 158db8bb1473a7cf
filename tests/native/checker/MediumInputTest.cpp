// How the checker finds a medium's configuration: a folder or a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace fs = std::filesystem;

namespace {

// One case: the files to create, the path to open, and the expected outcome.
struct OpenRow {
  const char* What;
  std::vector<std::string> Files;  // in a fresh folder
  // Empty means the folder itself is given, so the checker has to choose the file.
  std::string Given;               // relative to it
  bool Opens;
  std::string Found;  // the file name found, or the end of the message
};

// The rows fix the order of choice within a folder: Pelmora.ini wins over other .ini files, then
// the one sharing a program's name, then a sole .ini. With a.ini and b.ini alone the choice is
// refused, yet naming b.ini directly opens it.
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
    // Clears what an aborted run may have left; a stray .ini would change which file is chosen.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // OpenMedium reads it.
    for (const std::string& file : row.Files) std::ofstream(folder / file) << "[S]\n";
    TMediumInput input;
    std::string message;
    const bool opened = OpenMedium((folder / row.Given).string(), input, message);
    EXPECT_EQ(row.Opens, opened) << row.What << ": " << message;
    const std::string& shown = opened ? input.IniPath : message;
    // Only the end is compared, as the text may start with the temporary folder's path. The size
    // test must come first: with a shorter text the unsigned subtraction would wrap and compare
    // would throw.
    EXPECT_TRUE(shown.size() >= row.Found.size() &&
                shown.compare(shown.size() - row.Found.size(), std::string::npos, row.Found) == 0)
        << row.What << ": expected to end with \"" << row.Found << "\", got \"" << shown << "\"";
    if (opened) EXPECT_EQ("[S]\n", input.Text) << row.What;
    fs::remove_all(folder);
  }
}

// A special file named directly is refused with its kind, while one found in a folder is passed
// over as if no .ini were there. Should the FIFO check break, this test would hang rather than
// fail.
TEST(MediumInputTest, NeverOpensWhatIsNoRegularFileNorReadsBeyondTheLimit) {
  const fs::path folder = fs::path(::testing::TempDir()) / "pelmora-check-special";
  fs::remove_all(folder);
  fs::create_directories(folder / "fifo");
  fs::create_directories(folder / "zero");
  // A FIFO would block the open until a writer comes; /dev/zero never ends.
  ASSERT_EQ(0, mkfifo((folder / "fifo" / "Pelmora.ini").c_str(), 0600));
  fs::create_symlink("/dev/zero", folder / "zero" / "Pelmora.ini");
  {
    std::ofstream(folder / "Huge.ini") << "[S]\n";
    // 64u << 20 is 67,108,864 bytes, so the file is a single byte over the limit.
    fs::resize_file(folder / "Huge.ini", (64u << 20) + 1);  // sparse: no disk space taken
  }
  struct SpecialRow {
    const char* What;
    fs::path Given;
    std::string Message;  // its end
  } rows[] = {
      {"a FIFO given as the script", folder / "fifo" / "Pelmora.ini",
       "cannot read the file: it is a FIFO (named pipe), not a regular file"},
      {"a folder whose script is a FIFO", folder / "fifo", "no configuration file (.ini) in the folder"},
      {"a device given as the script", "/dev/zero", "cannot read the file: it is a device, not a regular file"},
      {"a folder whose script is a link to a device", folder / "zero", "no configuration file (.ini) in the folder"},
      {"a script beyond the limit", folder / "Huge.ini", "cannot read the file: it is larger than 64 MB"},
  };
  for (const SpecialRow& row : rows) {
    TMediumInput input;
    std::string message;
    EXPECT_FALSE(OpenMedium(row.Given.string(), input, message)) << row.What;
    EXPECT_TRUE(message.size() >= row.Message.size() &&
                message.compare(message.size() - row.Message.size(), std::string::npos, row.Message) == 0)
        << row.What << ": expected to end with \"" << row.Message << "\", got \"" << message << "\"";
    // A refusal must also leave Text empty, which shows that no part of the device or the
    // oversized file was handed back.
    EXPECT_TRUE(input.Text.empty()) << row.What << ": read " << input.Text.size() << " bytes";
  }
  // Removes the link to /dev/zero, not its target, since remove_all doesn't follow symbolic links.
  fs::remove_all(folder);
}

}  // namespace
