// The checker on documents and addresses: an OpenDocument's Document is a
// file of the medium or one of the three address schemes, anything else
// with a colon is an error; a document or an address where a program is
// started is named, with the way out, and on a menu entry only noted; the
// action's ActionAfter is an edge of the chain like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "CheckerTestText.h"

namespace fs = std::filesystem;

namespace {

// One action of the kind, its own keys on lines 7 and 8, going on to a
// last action that ends the run.
std::string Medium(const std::string& kind, const std::string& key1, const std::string& key2) {
  const std::vector<std::string> lines = {"[PelmoraMain]",
                                          "FirstAction=A",
                                          "[PelmoraActionsList]",
                                          "A1=A",
                                          "A2=B",
                                          "[PelmoraAction_A]",
                                          key1,
                                          key2,
                                          "Type=" + kind,
                                          "Name=A",
                                          "[PelmoraAction_B]",
                                          "Type=OpenDocument",
                                          "Name=B",
                                          "Document=https://example.com/",
                                          "ActionAfter=Exit"};
  return ScriptLines(lines);
}

// A menu with one group of one entry, its path the string on line 13.
std::string Menu(const std::string& path) {
  return "[PelmoraMain]\r\nFirstAction=M\r\n[PelmoraActionsList]\r\nA=M\r\n[PelmoraAction_M]\r\nType=InstallDialog\r\n"
         "Name=M\r\nGroupCount=1\r\nGroup0=G\r\n[InstallerGroupsList]\r\nG=G\r\n[Strings_All]\r\nP=" +
         path +
         "\r\nC=Caption\r\n[InstallerGroup_G]\r\nName=G\r\nActionAfter=Exit\r\nCount=1\r\nInstaller0_Caption=C\r\n"
         "Installer0_ExePath=P\r\n";
}

class Folder {
 public:
  Folder() {
    // One folder per test: ctest runs the tests of this file side by side.
    Path = fs::path(::testing::TempDir()) /
           (std::string("pelmora-check-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Path);
    fs::create_directories(Path / "Docs");
    std::ofstream(Path / "Docs" / "Manual.pdf", std::ios::binary) << "%PDF-1.7\n";
    std::ofstream(Path / "Readme.txt", std::ios::binary) << "Read me.\r\n";
    std::ofstream(Path / "Docs" / "Guide", std::ios::binary) << "%PDF-1.4\n";
  }
  ~Folder() {
    std::error_code error;
    fs::remove_all(Path, error);
  }
  fs::path Path;
};

TEST(OpenDocumentCheckTest, DocumentsAndAddressesAreCheckedWhereTheyAreNamed) {
  const Folder folder;
  const struct Row {
    const char* what;
    std::string ini;
    std::string expected;
  } rows[] = {
      {"a document of the medium", Medium("OpenDocument", "Document=Docs\\Manual.pdf", "ActionAfter=B"), ""},
      {"an address of each scheme", Medium("OpenDocument", "Document=mailto:support@example.com", "ActionAfter=B"), ""},
      {"a document the medium lacks", Medium("OpenDocument", "Document=Docs\\Missing.pdf", "ActionAfter=B"),
       "7: error: file \"Docs\\Missing.pdf\" (Document of action \"A\") is not on the medium [missing-file]\n"},
      {"a document of the user's machine", Medium("OpenDocument", "Document=C:\\Docs\\Guide.pdf", "ActionAfter=B"),
       "7: note: file \"C:\\Docs\\Guide.pdf\" (Document of action \"A\") is on the user's machine, not on the "
       "medium: it is not checked [leaves-medium]\n"},
      {"another scheme", Medium("OpenDocument", "Document=ms-settings:windowsupdate", "ActionAfter=B"),
       "7: error: \"ms-settings:windowsupdate\" (Document of action \"A\") is neither a file's path nor an "
       "http://, https:// or mailto: address: the program opens nothing (no other kind of address is handed to the "
       "system, which could start any program with it) [refused-address]\n"},
      {"a file address", Medium("OpenDocument", "Document=file:///C:/x.exe", "ActionAfter=B"),
       "7: error: \"file:///C:/x.exe\" (Document of action \"A\") is neither a file's path nor an http://, "
       "https:// or mailto: address: the program opens nothing (no other kind of address is handed to the system, "
       "which could start any program with it) [refused-address]\n"},
      {"no Document", Medium("OpenDocument", ";", "ActionAfter=B"),
       "6: warning: action \"A\" has no Document: it opens nothing [no-program]\n"},
      {"a key of another kind", Medium("OpenDocument", "Document=Readme.txt", "ExePath=Readme.txt"),
       "6: warning: no ActionAfter: the run ends here; write ActionAfter=Exit to end it on purpose "
       "[no-next-action]\n"
       "8: warning: key \"ExePath\" is read by nothing in an OpenDocument action [unknown-key]\n"
       "11: warning: action \"B\" is never reached from FirstAction [unreached-action]\n"},
      {"an address where a program is started",
       Medium("ExecuteProgram", "ExePath=https://example.com/", "ActionAfter=B"),
       "7: warning: address \"https://example.com/\" (ExePath of action \"A\") is not a Windows program: starting "
       "it fails, and nothing says so; use OpenDocument to open it with its program [not-a-program]\n"},
      {"a document on a menu entry", Menu("Docs\\Manual.pdf"),
       "13: note: file \"Docs\\Manual.pdf\" (string \"P\", Installer0_ExePath of group \"G\") is a PDF document: "
       "opened with its program [not-a-program]\n"},
      {"an address on a menu entry", Menu("https://example.com/"),
       "13: note: address \"https://example.com/\" (string \"P\", Installer0_ExePath of group \"G\"): opened "
       "with its program [not-a-program]\n"},
      {"a document without its kind's extension on a menu entry starts as a program", Menu("Docs\\Guide"),
       "13: warning: file \"Docs\\Guide\" (string \"P\", Installer0_ExePath of group \"G\") is a PDF document, not a "
       "Windows program, but named as one: starting it fails, and nothing says so; name it by the extension of its "
       "kind to open it with its program [not-a-program]\n"},
      {"a name without extension on a menu entry is a program's, checked as a file", Menu("README"),
       "13: error: file \"README\" (string \"P\", Installer0_ExePath of group \"G\") is not on the medium "
       "[missing-file]\n"},
  };
  for (const Row& row : rows) {
    TMediumChecker checker(row.ini, folder.Path.string());
    EXPECT_EQ(row.expected, FindingLines(checker.Check())) << row.what;
  }
}

TEST(OpenDocumentCheckTest, TheGraphFollowsActionAfter) {
  const Folder folder;
  TMediumChecker checker(Medium("OpenDocument", "Document=Readme.txt", "ActionAfter=B"), folder.Path.string());
  const std::string graph = checker.Graph(TGraphFormat::Dot);
  // A's ActionAfter leads to B, B's to the end.
  EXPECT_NE(graph.find("a0 -> a1 [label=\"ActionAfter\"]"), std::string::npos) << graph;
  EXPECT_NE(graph.find("a1 -> exit [label=\"ActionAfter\"]"), std::string::npos) << graph;
}

}  // namespace
