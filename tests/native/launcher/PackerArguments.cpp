// The packer's command line: three files and the two values it may set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/LauncherPacking.h"
#include "launcher/LauncherSettings.h"

namespace {

// Runs command lines through ParsePackArguments and compares the error text, the returned verdict
// and, for accepted lines, the filled request. Files are told apart by position (launcher,
// payload, output), while the two options may stand before or after them. With --show the request
// names a launcher alone. A refused line is checked by its message and verdict, not by what the
// request holds.
TEST(PackerArguments, TakeThreeFilesAndTheTwoValues) {
  struct TRow {
    const char* Comment;
    std::vector<std::string> Arguments;
    const char* ExpectedError;  // "" when accepted
    // Empty here means that the option was not given. The two cannot be confused, because an empty
    // value on the command line is refused.
    const char* ExpectedEdition;
    const char* ExpectedKeyPath;
  };
  const std::string longest(MaxPackedValueLength, 'e');
  // One past the limit, 256 characters. The expected message spells out 256 and 255, so a change
  // of MaxPackedValueLength needs a change of that text too.
  const std::string tooLong = longest + "e";
  // A hive is recognised by the whole first part of the path after the quotes are dropped:
  // "HKCU"\SOFTWARE counts as HKCU\SOFTWARE and is refused, while HKLMTools\X passes. The rule is
  // for the key path alone, so HKLM is a valid edition identifier. Option names have to be
  // complete: --edition is unknown, not short for --edition-id. A single dash does not make an
  // option, so -l.exe is a file.
  const TRow rows[] = {
      {"three files", {"l.exe", "s.exe", "o.exe"}, "", "", ""},
      {"both values after the files",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "P_E_DEU_D", "--key-path", "SOFTWARE\\\"X\\P\"\\S"},
       "",
       "P_E_DEU_D",
       "SOFTWARE\\\"X\\P\"\\S"},
      {"a value before the files", {"--key-path", "SOFTWARE\\K", "l.exe", "s.exe", "o.exe"}, "", "", "SOFTWARE\\K"},
      {"the longest value", {"l.exe", "s.exe", "o.exe", "--edition-id", longest}, "", longest.c_str(), ""},
      {"a file named with one dash", {"-l.exe", "s.exe", "o.exe"}, "", "", ""},
      {"no arguments", {}, "too few arguments", "", ""},
      {"two files", {"l.exe", "s.exe"}, "too few arguments", "", ""},
      {"four files", {"l.exe", "s.exe", "o.exe", "x.exe"}, "too many arguments", "", ""},
      {"an unknown option", {"l.exe", "s.exe", "o.exe", "--edition", "X"}, "unknown option --edition", "", ""},
      {"an option without its value", {"l.exe", "s.exe", "o.exe", "--key-path"}, "--key-path needs a value", "", ""},
      {"an empty value",
       {"l.exe", "s.exe", "o.exe", "--edition-id", ""},
       "--edition-id needs a value that is not empty",
       "",
       ""},
      {"a value too long",
       {"l.exe", "s.exe", "o.exe", "--key-path", tooLong},
       "--key-path is 256 characters long; the launcher takes at most 255",
       "",
       ""},
      {"a line break",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "A\nB"},
       "--edition-id holds a control character (a line break, a tab, ...)",
       "",
       ""},
      // A key path that names a hive: the launcher's is already below
      // HKEY_LOCAL_MACHINE, so it would make a key of the hive's name there.
      {"the full name of the machine's hive",
       {"l.exe", "s.exe", "o.exe", "--key-path", "HKEY_LOCAL_MACHINE\\SOFTWARE\\X"},
       "--key-path names a registry hive; give the path below HKEY_LOCAL_MACHINE (SOFTWARE\\...)",
       "",
       ""},
      {"its short name, in any case",
       {"l.exe", "s.exe", "o.exe", "--key-path", "hklm\\SOFTWARE\\X"},
       "--key-path names a registry hive; give the path below HKEY_LOCAL_MACHINE (SOFTWARE\\...)",
       "",
       ""},
      {"another hive, behind the quotes the launcher deletes",
       {"l.exe", "s.exe", "o.exe", "--key-path", "\"HKCU\"\\SOFTWARE"},
       "--key-path names a registry hive; give the path below HKEY_LOCAL_MACHINE (SOFTWARE\\...)",
       "",
       ""},
      {"a hive's name alone",
       {"l.exe", "s.exe", "o.exe", "--key-path", "HKEY_USERS"},
       "--key-path names a registry hive; give the path below HKEY_LOCAL_MACHINE (SOFTWARE\\...)",
       "",
       ""},
      {"a key that only starts like one",
       {"l.exe", "s.exe", "o.exe", "--key-path", "HKLMTools\\X"},
       "",
       "",
       "HKLMTools\\X"},
      {"an edition identifier may read so", {"l.exe", "s.exe", "o.exe", "--edition-id", "HKLM"}, "", "HKLM", ""},
      // --show: one launcher, nothing else
      {"--show and a launcher", {"--show", "l.exe"}, "", "", ""},
      {"--show without a launcher", {"--show"}, "--show needs the launcher", "", ""},
      {"--show with two files", {"--show", "l.exe", "s.exe"}, "--show takes one launcher", "", ""},
      {"--show with a value", {"--show", "l.exe", "--edition-id", "X"}, "--show takes no other option", "", ""},
      {"an option given twice",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "A", "--edition-id", "B"},
       "--edition-id is given twice",
       "",
       ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TPackRequest request;
    // Starts empty for each row, since an empty error is what stands for acceptance below.
    std::string error;
    bool accepted = ParsePackArguments(row.Arguments, request, error);
    EXPECT_EQ(std::string(row.ExpectedError), error);
    // The return value and the message have to agree: a refusal without a text, or a text with an
    // accepted line, fails here.
    EXPECT_EQ(error.empty(), accepted);
    if (!accepted) continue;
    // An accepted row has to use these file names, or the expectations below do not fit it.
    // Arguments[0] exists here because the row without arguments is refused and has been skipped.
    EXPECT_EQ(row.Arguments[0] == "-l.exe" ? "-l.exe" : "l.exe", request.Launcher);
    EXPECT_EQ(row.Arguments[0] == "--show", request.Show);
    // With --show the payload and output stay empty.
    EXPECT_EQ(request.Show ? "" : "s.exe", request.Payload);
    EXPECT_EQ(request.Show ? "" : "o.exe", request.Output);
    EXPECT_EQ(row.ExpectedEdition, request.EditionIdentifier);
    EXPECT_EQ(row.ExpectedKeyPath, request.KeyPath);
  }
}

}  // namespace
