// Files, folders, the program itself and the locale, as both platforms
// must behave: the path forms the system accepts, what a read reports, the
// current folder, and the single-byte case mapping.
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/contract/ContractFixture.h"

namespace {

// What a path can turn out to be. Results are compared as the words of KindName, so a failed row
// prints "a folder" rather than a number.
enum class TKind { Nothing, File, Folder };

const char* KindName(TKind kind) {
  return kind == TKind::File ? "a file" : kind == TKind::Folder ? "a folder" : "nothing";
}

// What FileExists and GetFileAttributes say of a path, as one of the three.
std::string Seen(const std::string& path) {
  const bool exists = Platform::FileExists(path);
  const uint32_t attributes = Platform::GetFileAttributes(path);
  // The two calls must agree. Where they contradict each other, the text returned is none of
  // KindName's three, so the row fails and prints the contradiction. The invalid value is ruled
  // out first, as it would otherwise be tested for attribute bits below.
  if (attributes == Platform::InvalidFileAttributes)
    return exists ? "FileExists without attributes" : KindName(TKind::Nothing);
  if (attributes & Platform::FileAttributeDirectory) return exists ? "FileExists of a folder" : KindName(TKind::Folder);
  return exists ? KindName(TKind::File) : "attributes of a file that does not exist";
}

class ContractFiles : public ContractTest {
 protected:
  // The base class goes first, since it makes the Machine used here. The current folder is noted
  // before a test can change it, and Sub is made before the file inside it, because creating a
  // file does not create its parent folder on Windows.
  void SetUp() override {
    ContractTest::SetUp();
    SavedDir = Platform::GetCurrentDir();
    Dir = Machine->ScratchFolder();
    Machine->AddFile(Dir + "\\File.txt", Content);
    Machine->AddFolder(Dir + "\\Sub");
    Machine->AddFile(Dir + "\\Sub\\Inner.ini", "");
  }
  void TearDown() override {
    // The scratch folder can only go once it is no longer current.
    Platform::SetCurrentDir(SavedDir);
    ContractTest::TearDown();
  }

  // The length is given because the text holds a NUL: 5 bytes for the section line, 3 for "x=1",
  // the NUL, 4 for "tail" and the high byte make 14. Without it the string would end after 8
  // bytes, and a read that stops at a NUL would pass.
  const std::string Content = std::string("[A]\r\nx=1\0tail\xff", 14);
  std::string SavedDir;
  std::string Dir;
};

TEST_F(ContractFiles, PathsAreReadAsTheSystemReadsThem) {
  // The scratch folder's own name, so that a relative path can leave the folder through ".." and
  // come back into it.
  const std::string name = Paths::ExtractFileName(Dir);
  const struct Case {
    const char* what;
    std::string path;
    TKind expected;
  } cases[] = {
      {"a file", Dir + "\\File.txt", TKind::File},
      {"in other case", Dir + "\\FILE.TXT", TKind::File},
      {"with '/'", Dir + "/File.txt", TKind::File},
      {"through \".\"", Dir + "\\.\\File.txt", TKind::File},
      {"through \"..\"", Dir + "\\Sub\\..\\File.txt", TKind::File},
      {"a doubled separator", Dir + "\\\\File.txt", TKind::File},
      {"a file with a final backslash", Dir + "\\File.txt\\", TKind::Nothing},
      {"a folder", Dir + "\\Sub", TKind::Folder},
      {"a folder with a final backslash", Dir + "\\Sub\\", TKind::Folder},
      {"the scratch folder", Dir, TKind::Folder},
      {"its drive's root", Dir.substr(0, 3), TKind::Folder},
      {"a missing file", Dir + "\\Missing.txt", TKind::Nothing},
      {"below a missing folder", Dir + "\\Missing\\File.txt", TKind::Nothing},
      {"below a file", Dir + "\\File.txt\\x", TKind::Nothing},
      {"the empty path", "", TKind::Nothing},
      {"relative: a file", "File.txt", TKind::File},
      {"relative: a folder", "Sub", TKind::Folder},
      {"relative, through \"..\"", "..\\" + name + "\\Sub\\Inner.ini", TKind::File},
      {"the program's own file", Platform::ModuleFileName(), TKind::File},
      {"the program's folder", Paths::ExtractFileDir(Platform::ModuleFileName()), TKind::Folder},
  };
  // The relative rows are resolved against this folder, so the test stops here if it cannot be
  // entered.
  ASSERT_TRUE(Platform::SetCurrentDir(Dir));
  for (const Case& c : cases) EXPECT_EQ(Seen(c.path), KindName(c.expected)) << c.what << ": " << c.path;
}

TEST_F(ContractFiles, ReadWholeFileReadsEveryByteOrNamesTheReason) {
  Machine->AddLockedFile(Dir + "\\Locked.ini");
  ASSERT_TRUE(Platform::SetCurrentDir(Dir));
  const struct Good {
    const char* what;
    std::string path;
    std::string content;
  } good[] = {
      {"every byte, NULs and high bytes too", Dir + "\\File.txt", Content},
      {"an empty file", Dir + "\\Sub\\Inner.ini", ""},
      {"a relative path", "file.txt", Content},
  };
  for (const Good& g : good) {
    // The old text shows that a read replaces what the caller passed in: for the empty file, data
    // must end up as "" and not stay "old".
    std::string data = "old", reason;
    EXPECT_TRUE(Platform::ReadWholeFile(g.path, data, reason)) << g.what << ": " << reason;
    EXPECT_EQ(data, g.content) << g.what;
  }

  const struct Bad {
    const char* what;
    std::string path;
  } bad[] = {
      {"a missing file", Dir + "\\Missing.ini"},
      {"a missing folder", Dir + "\\Missing\\File.ini"},
      {"a folder", Dir + "\\Sub"},
      {"a file held open by someone else", Dir + "\\Locked.ini"},
  };
  std::vector<std::string> reasons;
  for (const Bad& b : bad) {
    std::string data, reason;
    EXPECT_FALSE(Platform::ReadWholeFile(b.path, data, reason)) << b.what;
    // The reason goes into a sentence of its own: "Cannot open file ... <reason>."
    EXPECT_FALSE(reason.empty()) << b.what;
    // An empty reason was reported just above. It is let through here because back() on an empty
    // string is undefined.
    EXPECT_TRUE(reason.empty() || std::string(".\r\n ").find(reason.back()) == std::string::npos)
        << b.what << ": the reason ends in a full stop, a blank or a line break: \"" << reason << "\"";
    // Each reason is compared with those of the rows before it. Every pass adds one entry, even an
    // empty one, so reasons[i] belongs to bad[i] and the message can name both rows.
    for (size_t i = 0; i < reasons.size(); ++i)
      EXPECT_NE(reason, reasons[i]) << b.what << " and " << bad[i].what << " give the same reason";
    reasons.push_back(reason);
  }
}

TEST_F(ContractFiles, TheCurrentFolderIsKeptFullAndResolved) {
  const std::string root = Dir.substr(0, 3);
  const struct Case {
    const char* what;
    std::string dir;
    bool accepted;
    std::string expected;  // the current folder afterwards
  } cases[] = {
      {"a folder", Dir, true, Dir},
      {"with a final backslash", Dir + "\\Sub\\", true, Dir + "\\Sub"},
      {"relative \"..\"", "..", true, Dir},
      {"relative, in the case given", "SUB", true, Dir + "\\SUB"},
      {"a drive's root keeps its backslash", root, true, root},
      {"back with '/'", Dir + "/Sub/.", true, Dir + "\\Sub"},
      {"a missing folder", Dir + "\\Missing", false, Dir + "\\Sub"},
      {"a file", Dir + "\\File.txt", false, Dir + "\\Sub"},
      {"the empty path", "", false, Dir + "\\Sub"},
  };
  // The rows depend on their order, as each starts in the folder the one before left. From
  // Dir\Sub, ".." leads to Dir, and "SUB" then leads to Dir\SUB. The refused rows at the end must
  // leave Dir\Sub current, so a new row in between can change what later ones expect.
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::SetCurrentDir(c.dir), c.accepted) << c.what << ": " << c.dir;
    EXPECT_EQ(Platform::GetCurrentDir(), c.expected) << c.what << ": " << c.dir;
  }
}

TEST_F(ContractFiles, ATestMachineSpeaksUSEnglish) { EXPECT_EQ(Platform::GetUserDefaultLangID(), 0x0409); }

}  // namespace
