// The medium checker against small media, each with one fault: the finding
// it must give (line, severity, text) and the exit code. Then the demo
// medium as assembled by the build.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "checker/Findings.h"
#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace fs = std::filesystem;

namespace {

// Lines of a configuration, joined with CR LF as authors' editors write them.
std::string Ini(const std::vector<std::string>& lines) {
  // An element may itself hold CR LF and then makes several lines of the file: "A1=Ask\r\nA2=Run"
  // is one element but two lines. This matters wherever the line number of an expected finding is
  // counted.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A clean medium: one question whose texts all languages share.
std::vector<std::string> Base() {
  // The expected findings count from these numbers, so a line added or moved here shifts them in
  // the tables below. FirstAction, the list and the section's Name agree on "Ask", both answers
  // end the run with "Exit", and T and Q are defined for all languages, so there is nothing to
  // report. What a row finds therefore comes from what the row changed.
  return {"[PelmoraMain]",         // 1
          "FirstAction=Ask",       // 2
          "[PelmoraActionsList]",  // 3
          "A1=Ask",                // 4
          "[PelmoraAction_Ask]",   // 5
          "Type=YesNoQuestion",    // 6
          "Name=Ask",              // 7
          "Title=T",               // 8
          "Question=Q",            // 9
          "ActionIfYes=Exit",      // 10
          "ActionIfNo=Exit",       // 11
          "[Strings_All]",         // 12
          "T=Title",               // 13
          "Q=Question"};           // 14
}

// lines is taken by value, so calls can be nested and each works on its own copy. After the 14
// lines of Base() the first added line is 15, provided no earlier element holds more than one
// line.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::vector<std::string> Replace(std::vector<std::string> lines, size_t lineNumber, const std::string& text) {
  lines[lineNumber - 1] = text;
  return lines;
}

// An installation menu "Menu" after the question, with one group "G".
std::vector<std::string> MenuBase(const std::vector<std::string>& menuKeys, const std::vector<std::string>& groupKeys) {
  std::vector<std::string> lines = Replace(Base(), 10, "ActionIfYes=Menu");
  // The Yes answer is redirected before this insertion, while ActionIfYes is still element 10. The
  // new line goes in right after A1=Ask as an element of its own, so element numbers and file
  // lines stay equal in the result. That lets callers use Replace() on it by file line, such as 17
  // for the menu's Type.
  lines.insert(lines.begin() + 4, "A2=Menu");  // the list line; the question now starts at 6
  lines = With(lines, {"[PelmoraAction_Menu]", "Type=InstallDialog", "Name=Menu"});  // 16..18
  lines = With(lines, menuKeys);
  lines = With(lines, {"[InstallerGroupsList]", "G=G", "[InstallerGroup_G]", "Name=G", "ActionAfter=Exit"});
  return With(lines, groupKeys);
}

// A folder on disk for the files a script names, which lives as long as the object. The name alone
// picks the folder, so two objects of one name must not be alive together: making the second would
// delete the first one's files. The loops below keep to this, since each pass ends its object
// before the next pass makes one.
class TempMedium {
 public:
  explicit TempMedium(const std::string& name) {
    Folder = fs::path(::testing::TempDir()) / ("pelmora-check-" + name);
    // A run that was cut short may have left files here, and a row that expects a file to be
    // missing would then find it.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~TempMedium() {
    // This overload reports a failure in error and does not throw for it, since an exception must
    // not leave a destructor. Links are removed, not followed, so of a link to a device only the
    // link goes.
    std::error_code error;
    fs::remove_all(Folder, error);
  }
  void Add(const std::string& relative, const std::string& content = "x") {
    // relative must not start with a slash, since the / operator would then drop Folder. The
    // parent folders are made first because an ofstream creates none. The stream is a temporary,
    // so the file is written and closed when the statement ends, before a checker looks at it.
    const fs::path path = Folder / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  fs::path Folder;
};

// The findings keep the order in which Check() returns them, so comparing this text also checks
// their order and number. The ids are left out; ShowWithIds() includes them. A severity that is
// neither Error nor Warning is shown as a note.
std::string Show(const std::vector<TDiagnostic>& findings) {
  std::string text;
  for (const TDiagnostic& d : findings)
    text += std::to_string(d.Line) +
            (d.Severity == TSeverity::Error     ? ": error: "
             : d.Severity == TSeverity::Warning ? ": warning: "
                                                : ": note: ") +
            d.Message + "\n";
  return text;
}

struct CheckRow {
  const char* What;
  std::vector<std::string> Lines;
  // Written with "/" for the test's own file system, where the script writes "\". The letter case
  // may differ as well: the script's Setup\Setup.exe must be found as setup/SETUP.exe.
  std::vector<std::string> Files;  // on the medium, relative to its folder
  std::string Expected;            // the findings, one "line: severity: message" each
  // 2 where an error is among the findings, 1 where the worst is a warning, and 0 where there are
  // only notes or nothing.
  int ExitCode;
};

// A valid one-pixel icon: a picture the program loads.
std::string Icon() {
  // The parts are the 6-byte file header, one 16-byte directory entry, the 40-byte bitmap header
  // and 8 bytes of image: 4 for the single 32-bit pixel and 4 for its mask row, which is padded to
  // four bytes. Whatever is not set below stays zero.
  std::string ico(6 + 16 + 40 + 8, '\0');
  auto put = [&ico](size_t at, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) ico[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  // Type 1 marks an icon, and one image of 1 by 1 pixel follows. The entry gives the image's size
  // as 48, the 40-byte bitmap header plus 8, and its offset as 22, just behind the first 6 + 16
  // bytes. These numbers and the string's length must change together. put() writes the lowest
  // byte first, as the format wants.
  put(2, 1, 2), put(4, 1, 2), ico[6] = 1, ico[7] = 1, put(10, 1, 2), put(12, 32, 2), put(14, 48, 4), put(18, 22, 4);
  // The bitmap header gives a height of 2 for a picture one pixel high, because an icon counts its
  // colour rows and mask rows together.
  put(22, 40, 4), put(26, 1, 4), put(30, 2, 4), put(34, 1, 2), put(36, 32, 2);
  return ico;
}

// Compares all the findings of a script, not just the one the row is about, because a fault can
// bring others with it. Naming the group "g" leaves it out of the menu, so group "G" is then shown
// by no menu, and that row expects both lines.
TEST(MediumCheckerTest, EachFaultGivesItsFindingAndExitCode) {
  const std::vector<CheckRow> rows = {
      {"a clean medium has no findings", Base(), {}, "", 0},
      {"FirstAction differing from an action only in case",
       Replace(Base(), 2, "FirstAction=ask"),
       {},
       "2: error: FirstAction \"ask\" names no action: the run ends here; did you mean \"Ask\"? Action names are "
       "case-sensitive\n",
       2},
      {"\"Exit\" in another case is no end of the run",
       Replace(Base(), 11, "ActionIfNo=EXIT"),
       {},
       "11: error: ActionIfNo \"EXIT\" names no action: the run ends here; the end of the run is written exactly "
       "\"Exit\"\n",
       2},
      {"a next action that names nothing like an action",
       Replace(Base(), 10, "ActionIfYes=Install"),
       {},
       "10: error: ActionIfYes \"Install\" names no action: the run ends here\n",
       2},
      {"a missing next-action key ends the run",
       Replace(Base(), 11, "; no ActionIfNo"),
       {},
       "5: warning: no ActionIfNo: the run ends here; write ActionIfNo=Exit to end it on purpose\n",
       1},
      {"a misspelt type word",
       Replace(Base(), 6, "Type=YesNoQuestio"),
       {},
       "6: error: type \"YesNoQuestio\" is not registered: the action ends the run when it is reached; did you mean "
       "\"YesNoQuestion\"?\n",
       2},
      {"a type word in lower case is registered", Replace(Base(), 6, "Type=yesnoquestion"), {}, "", 0},
      {"an action section the list does not name",
       With(Base(), {"[PelmoraAction_Old]", "Type=YesNoQuestion"}),
       {},
       "15: warning: section [PelmoraAction_Old] is not named by [PelmoraActionsList]: its action is never loaded\n",
       1},
      {"an action that no chain reaches",
       With(Replace(Base(), 4, "A1=Ask\r\nA2=Run"), {"[PelmoraAction_Run]", "Type=ExecuteProgram", "Name=Run",
                                                     "ExePath=C:\\Windows\\notepad.exe", "ActionAfter=Exit"}),
       {},
       "16: warning: action \"Run\" is never reached from FirstAction\n"
       "19: note: file \"C:\\Windows\\notepad.exe\" (ExePath of action \"Run\") is on the user's machine, not on the "
       "medium: it is not checked\n",
       1},
      {"registry tests that loop forever",
       With(Replace(Replace(Base(), 4, "A1=Ask\r\nA2=D1\r\nA3=D2"), 10, "ActionIfYes=D1"),
            {"[PelmoraAction_D1]", "Type=DetectProgram", "Name=D1", "ActionIfExists=D2", "ActionIfNotExists=Exit",
             "[PelmoraAction_D2]", "Type=DetectProgram", "Name=D2", "ActionIfExists=D1", "ActionIfNotExists=D1"}),
       {},
       "17: error: actions \"D1\", \"D2\" can loop among registry tests, which show no window and start no program: "
       "the run would then never end\n",
       2},
      {"a Group%d that names no group, differing in case",
       MenuBase({"GroupCount=1", "Group0=g"}, {}),
       {},
       "20: error: Group0 \"g\" names no installer group: the menu leaves it out; did you mean \"G\"? Group names "
       "are case-sensitive\n"
       "23: warning: group \"G\" is shown by no installation menu\n",
       2},
      {"a Group%d key at GroupCount is ignored",
       MenuBase({"GroupCount=1", "Group0=G", "Group1=G"}, {}),
       {},
       "21: warning: key \"Group1\" is ignored: GroupCount=1 reads Group0 to Group0\n",
       1},
      {"Count against the numbered keys present",
       MenuBase({"GroupCount=1", "Group0=G"}, {"Count=2", "Installer0_Caption=-", "Installer2_Caption=-"}),
       {},
       "26: warning: Count=2 but there are no keys for Installer1: the menu shows an empty entry\n"
       "28: warning: key \"Installer2_Caption\" is ignored: Count=2 reads Installer0 to Installer1\n",
       1},
      {"a text one language section lacks empties it: an error; languages without a section are one warning each",
       With(Replace(Base(), 12, "[Strings_English]"), {"[Strings_French]", "T=Titre"}),
       {},
       "9: error: string \"Q\" is missing from [Strings_French]: French users see an empty text\n"
       "12: warning: there is no [Strings_German] section: German users see empty texts where the other languages "
       "have theirs: Title of action \"Ask\", Question of action \"Ask\"\n"
       "12: warning: there is no [Strings_Spanish] section: Spanish users see empty texts where the other languages "
       "have theirs: Title of action \"Ask\", Question of action \"Ask\"\n"
       "12: warning: there is no [Strings_Italian] section: Italian users see empty texts where the other languages "
       "have theirs: Title of action \"Ask\", Question of action \"Ask\"\n"
       "12: warning: there is no [Strings_Portuguese] section: Portuguese users see empty texts where the other "
       "languages have theirs: Title of action \"Ask\", Question of action \"Ask\"\n",
       2},
      {"a string name found nowhere",
       Replace(Base(), 9, "Question=Qestion"),
       {},
       "9: error: string \"Qestion\" is defined in no strings section: every user sees an empty text\n",
       2},
      {"a program missing from the medium",
       With(Replace(Replace(Base(), 4, "A1=Ask\r\nA2=Run"), 10, "ActionIfYes=Run"),
            {"[PelmoraAction_Run]", "Type=ExecuteProgram", "Name=Run", "ExePath=Setup\\Setup.exe", "ActionAfter=Exit"}),
       {},
       "19: error: file \"Setup\\Setup.exe\" (ExePath of action \"Run\") is not on the medium\n",
       2},
      {"a program on the medium, its name in other letter case",
       With(Replace(Replace(Base(), 4, "A1=Ask\r\nA2=Run"), 10, "ActionIfYes=Run"),
            {"[PelmoraAction_Run]", "Type=ExecuteProgram", "Name=Run", "ExePath=Setup\\Setup.exe", "ActionAfter=Exit"}),
       {"setup/SETUP.exe"},
       "",
       0},
      {"an installer program one language's string names and the medium lacks",
       With(MenuBase({"GroupCount=1", "Group0=G"}, {"Count=1", "Installer0_Caption=-", "Installer0_ExePath=PathSetup"}),
            {"[Strings_English]", "PathSetup=Setup\\en.exe", "[Strings_French]", "PathSetup=Setup\\fr.exe"}),
       {"Setup/en.exe"},
       "29: warning: there is no [Strings_German] section: German users get no program paths or parameters where the "
       "other languages have theirs: Installer0_ExePath of group \"G\"\n"
       "29: warning: there is no [Strings_Spanish] section: Spanish users get no program paths or parameters where the "
       "other languages have theirs: Installer0_ExePath of group \"G\"\n"
       "29: warning: there is no [Strings_Italian] section: Italian users get no program paths or parameters where the "
       "other languages have theirs: Installer0_ExePath of group \"G\"\n"
       "29: warning: there is no [Strings_Portuguese] section: Portuguese users get no program paths or parameters "
       "where the other languages have theirs: Installer0_ExePath of group \"G\"\n"
       "32: error: file \"Setup\\fr.exe\" (string \"PathSetup\" for French, Installer0_ExePath of group \"G\") is not "
       "on the medium\n",
       2},
      {"a picture the program refuses to load",
       Replace(MenuBase({"GroupCount=1", "Group0=G"}, {"IconFilePath=icons\\G.ico", "Icon16FilePath=icons\\G16.ico"}),
               17, "Type=InstallDialogXP"),
       {"icons/G.ico", "icons/G16.ico"},
       "26: error: the program refuses to load this medium: Cannot load the picture \"icons\\G.ico\": it is not an "
       "icon file\n",
       2},
      {"StayOpen that looks true but is not \"True\"",
       MenuBase({"GroupCount=1", "Group0=G", "StayOpen=true"}, {}),
       {},
       "21: warning: StayOpen \"true\" is off: only the exact value \"True\" keeps the menu open\n",
       1},
      {"an integer the integer rule turns into the default",
       MenuBase({"GroupCount=1", "Group0=G", "SpaceBetweenGroups=10px"}, {}),
       {},
       "21: warning: SpaceBetweenGroups \"10px\" is not an integer: it counts as 0, no space between the groups\n",
       1},
      {"a repeated section: the last one is read",
       With(Base(), {"[PelmoraMain]", "FirstAction=Ask"}),
       {},
       "15: warning: section [PelmoraMain] repeats the one at line 1: only the last section of a name is read, the "
       "others are ignored\n",
       1},
      {"a repeated section in another script, another letter case: the program reads one section",
       With(Base(), {"[Меню]", "; x", "[МЕНЮ]", "; y"}),
       {},
       "17: warning: section [МЕНЮ] repeats the one at line 15: only the last section of a name is read, the others "
       "are ignored\n"
       "17: warning: section [МЕНЮ] is read by nothing\n",
       1},
      {"a repeated key in an action: the first counts",
       With(Replace(Base(), 11, "ActionIfNo=Exit\r\nActionIfNo=Ask"), {}),
       {},
       "12: warning: key \"ActionIfNo\" repeats the one at line 11: the first one counts, this one is ignored\n",
       1},
      {"FirstAction twice: the last counts",
       Replace(Base(), 2, "FirstAction=Nothing\r\nFirstAction=Ask"),
       {},
       "3: warning: key \"FirstAction\" repeats the one at line 2: this one counts, the earlier one is ignored\n",
       1},
      {"a GroupCount the program refuses to load",
       MenuBase({"GroupCount=20000", "Group0=G"}, {}),
       {},
       "19: error: the program refuses to load this medium: Action \"Menu\" has a GroupCount of 20000; at most 10000 "
       "groups are allowed\n",
       2},
      {"no FirstAction",
       Replace(Base(), 2, "; nothing"),
       {},
       "1: error: [PelmoraMain] has no FirstAction: the program starts and ends without running anything\n",
       2},
  };
  for (const CheckRow& row : rows) {
    TempMedium medium("table");
    // The path decides the content, tested in this order: "16" anywhere in it gives a real icon,
    // ".exe" in lower case gives the two letters a Windows program begins with, and anything else
    // gives "x". The row with the refused picture rests on this: G16.ico can be loaded and G.ico
    // cannot, so the error names G.ico.
    for (const std::string& file : row.Files)
      medium.Add(file, file.find("16") != std::string::npos     ? Icon()
                       : file.find(".exe") != std::string::npos ? "MZ"
                                                                : "x");
    TMediumChecker checker(Ini(row.Lines), medium.Folder.string());
    const std::vector<TDiagnostic> findings = checker.Check();
    EXPECT_EQ(row.Expected, Show(findings)) << row.What;
    EXPECT_EQ(row.ExitCode, ExitCodeOf(findings)) << row.What;
  }
}

// The same text in UTF-16 little-endian with its mark, from UTF-8 of
// characters below U+10000.
std::string Utf16(const std::string& utf8) {
  // The input must be well-formed UTF-8: the loop reads as many following bytes as the lead byte
  // announces, without testing that they are there. A four-byte character would be taken for a
  // three-byte one; the row that has such a character passes UTF-8 bytes and does not come through
  // here.
  std::string bytes = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    // char may be signed, and without the cast a byte such as 0xC3 would be negative and pass for
    // ASCII in the next line.
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
    unsigned code = more == 0 ? lead : more == 1 ? (lead & 0x1Fu) : (lead & 0x0Fu);
    // The lead byte keeps its low five bits in a two-byte character and four in a three-byte one,
    // and each following byte adds six. For C3 A4 the lead gives 3, and 3 << 6 | 0x24 is 0xE4,
    // which is written as E4 00.
    for (size_t k = 1; k <= more; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    // The braces append two characters as a list, so the zero high byte of an ASCII letter is
    // kept; appended as a C string, the text would end at it.
    bytes += {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
    i += more + 1;
  }
  return bytes;
}

struct EncodingRow {
  const char* What;
  std::string Bytes;
  std::string Expected;
  int ExitCode;
};

// Varies the bytes of one small script rather than its meaning. Letters beyond ASCII in an ANSI
// file give a single note, however many there are. The Unicode encodings give no finding about
// themselves, except UTF-16 without its mark, which is still read but warned about.
TEST(MediumCheckerTest, AnAnsiFileIsNotedOnceAndAUnicodeOneNeedsNoWord) {
  const std::string ansi =
      "1: note: the file is written in an ANSI code page, which Windows reads in the user's own: its letters beyond "
      "ASCII (the first at line 14) show as other letters on a Windows of another code page (a Greek one, say); "
      "saved as UTF-8 it shows the same everywhere\n";
  const std::string greek = "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC";  // Γειά in UTF-8
  const std::vector<EncodingRow> rows = {
      {"Windows-1252 accents: one note, at the first of them",
       Ini(With(Replace(Base(), 14, "Q=W\xE4hlen"), {"; \xE9"})), ansi, 0},
      {"plain ASCII gives no finding", Ini(Base()), "", 0},
      {"UTF-8 with a mark gives no finding", "\xEF\xBB\xBF" + Ini(Base()), "", 0},
      {"nor UTF-8 without one", Ini(Replace(Base(), 14, "Q=W\xC3\xA4hlen")), "", 0},
      {"nor UTF-16", Utf16(Ini(Replace(Base(), 14, "Q=W\xC3\xA4hlen"))), "", 0},
      {"UTF-16 without its mark is read, and warned", Utf16(Ini(Replace(Base(), 14, "Q=W\xC3\xA4hlen"))).substr(2),
       "1: warning: UTF-16 without a byte-order mark: save it with one, or as UTF-8\n", 1},
      {"Greek in a text all languages share: shown as it is, no finding",
       Ini(Replace(Base(), 14, "Q=" + greek + " " + greek)), "", 0},
      {"a character beyond U+FFFF in one language's text: only what holds besides",
       "\xEF\xBB\xBF" + Ini(With(Base(), {"[Strings_German]", "T=Titel \xF0\x9F\x98\x80"})),
       "16: warning: string \"T\" is hidden by the one in [Strings_All] at line 13: German users see that one\n", 1},
      {"the note is allowed by a comment on line 1",
       Ini(With({"; check: allow unshowable-character"}, Replace(Base(), 14, "Q=W\xE4hlen"))), "", 0},
  };
  for (const EncodingRow& row : rows) {
    TempMedium medium("encoding");
    TMediumChecker checker(row.Bytes, medium.Folder.string());
    const std::vector<TDiagnostic> findings = checker.Check();
    EXPECT_EQ(row.Expected, Show(findings)) << row.What;
    EXPECT_EQ(row.ExitCode, ExitCodeOf(findings)) << row.What;
  }
}

// A file of a guided row: its content, or what to make in its place.
struct GuideFile {
  std::string Path;  // relative to the medium
  std::string Content;
  // Plain is the default, so a row with an ordinary file gives just path and content. For a Fifo
  // the content is not used.
  enum { Plain, Fifo, LinkTo, Sparse } Kind = Plain;  // LinkTo: Content is the target; Sparse: Content is the size
};

struct GuideRow {
  const char* What;
  std::vector<std::string> Lines;
  std::vector<GuideFile> Files;
  std::string Expected;  // "line: severity: message [id]" each
  int ExitCode;
};

// FindingText() supplies the severity, the message and the id in brackets. Comparing the ids
// matters because authors write them in "; check: allow" comments, which stop working when an id
// changes.
std::string ShowWithIds(const std::vector<TDiagnostic>& findings) {
  std::string text;
  for (const TDiagnostic& d : findings) text += std::to_string(d.Line) + ": " + FindingText(d) + "\n";
  return text;
}

// The question's Yes runs "Run", a program start with the given keys.
std::vector<std::string> RunBase(const std::vector<std::string>& runKeys) {
  return With(With(Replace(Replace(Base(), 4, "A1=Ask\r\nA2=Run"), 10, "ActionIfYes=Run"),  // the run at line 16
                   {"[PelmoraAction_Run]", "Type=ExecuteProgram", "Name=Run", "ActionAfter=Exit"}),
              runKeys);  // from line 20
}

// More texts in [Strings_All], after "Q=Question": the lines below move
// down by as many.
std::vector<std::string> WithStrings(std::vector<std::string> lines, const std::vector<std::string>& more) {
  for (std::string& line : lines)
    if (line == "Q=Question")
      for (const std::string& text : more) line += "\r\n" + text;
  return lines;
}

// An XP-style menu after the question, with one group "G" (keys from 26).
std::vector<std::string> XPBase(const std::vector<std::string>& groupKeys) {
  return Replace(MenuBase({"GroupCount=1", "Group0=G"}, groupKeys), 17, "Type=InstallDialogXP");
}

// Returns void because ASSERT_EQ can be used only in such a function. A failure there leaves this
// function alone, and the calling test goes on with the row, so look at the first message when
// both fail.
void Make(const fs::path& folder, const GuideFile& file) {
  const fs::path path = folder / file.Path;
  fs::create_directories(path.parent_path());
  switch (file.Kind) {
    case GuideFile::Plain:
      std::ofstream(path, std::ios::binary) << file.Content;
      break;
    case GuideFile::Fifo:
      // Opening a FIFO for reading waits until something opens it for writing, and nothing here
      // does. A checker that opened it this way would hang the test rather than fail it.
      ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << path;
      break;
    case GuideFile::LinkTo:
      // The target comes first and the new link second. With /dev/zero as the target, a path that
      // looks as if it stays inside the medium leads to a device whose data never ends.
      fs::create_symlink(file.Content, path);
      break;
    case GuideFile::Sparse:
      // resize_file needs a file that exists, so an empty one is made first. The row passes 17u <<
      // 20, which is 17825792 bytes and so above the limit of 16 MB, 16777216 bytes.
      std::ofstream(path, std::ios::binary) << "";
      fs::resize_file(path, std::stoull(file.Content));  // no disk space taken
      break;
  }
}

// Checks two things: that a message tells the author what to write instead, and that paths which
// leave the medium or name no regular file are reported without being opened. The rows on misspelt
// names mark where suggestions stop: "Aks" gets "Ask" and "GG" gets "G", while "Install" is too
// far from any action and gets none.
TEST(MediumCheckerTest, GuidesTheAuthorAndStaysOnTheMedium) {
  const GuideFile icon{"icons/G.ico", Icon()};
  // Icons as icon editors save them for Windows Vista and later: PNG images
  // only, or with a bitmap image for Windows XP beside them.
  using PictureFiles::IconFile;
  using PictureFiles::IconImage;
  using PictureFiles::PngImage;
  // Both images are PNG here, while the next icon has a bitmap image beside its PNG one. The two
  // together pin that one bitmap image is enough to avoid the png-only-icon warning.
  const GuideFile pngOnly{"icons/P.ico", IconFile({{32, 32, PngImage()}, {0, 32, PngImage()}})};
  const GuideFile pngAndBitmap{"icons/B.ico", IconFile({{32, 32, PngImage()}, {16, 4, IconImage(16)}})};
  const std::vector<GuideRow> rows = {
      {"a misspelt next action gets the nearest action name",
       Replace(Base(), 10, "ActionIfYes=Aks"),
       {},
       "10: error: ActionIfYes \"Aks\" names no action: the run ends here; did you mean \"Ask\"? [unknown-action]\n",
       2},
      {"a misspelt group name gets the nearest group name",
       MenuBase({"GroupCount=1", "Group0=GG"}, {}),
       {},
       "20: error: Group0 \"GG\" names no installer group: the menu leaves it out; did you mean \"G\"? "
       "[unknown-group]\n"
       "23: warning: group \"G\" is shown by no installation menu [unshown-group]\n",
       2},
      {"a misspelt string name gets the nearest string name",
       Replace(Replace(Base(), 9, "Question=TheQuestoin"), 14, "TheQuestion=Question"),
       {},
       "9: error: string \"TheQuestoin\" is defined in no strings section: every user sees an empty text; did you "
       "mean \"TheQuestion\"? [unknown-string]\n",
       2},
      {"nothing near enough, no suggestion",
       Replace(Base(), 10, "ActionIfYes=Install"),
       {},
       "10: error: ActionIfYes \"Install\" names no action: the run ends here [unknown-action]\n",
       2},
      {"a path where a string name belongs",
       MenuBase({"GroupCount=1", "Group0=G"},
                {"Count=1", "Installer0_Caption=T", "Installer0_ExePath=Setup\\Setup64.exe"}),
       {},
       "28: error: Installer0_ExePath \"Setup\\Setup64.exe\" looks like a path: this key holds a string name, not a "
       "path: add Setup64=Setup\\Setup64.exe to [Strings_All] and write Installer0_ExePath=Setup64 "
       "[string-not-path]\n",
       2},
      {"a path where a string name belongs, a string holding it already",
       WithStrings(MenuBase({"GroupCount=1", "Group0=G"},
                            {"Count=1", "Installer0_Caption=T", "Installer0_ExePath=setup\\setup64.exe"}),
                   {"PathSetup=Setup\\Setup64.exe"}),
       {},
       "29: error: Installer0_ExePath \"setup\\setup64.exe\" looks like a path: this key holds a string name, not a "
       "path: string \"PathSetup\" at line 16 holds this path already: write Installer0_ExePath=PathSetup "
       "[string-not-path]\n",
       2},
      {"a text where a string name belongs",
       Replace(Base(), 9, "Question=Install the demo now?"),
       {},
       "9: error: Question \"Install the demo now?\" looks like a text: this key holds a string name, not a text: add "
       "AskQuestion=Install the demo now? to [Strings_All] and write Question=AskQuestion [string-not-path]\n",
       2},
      {"a string name where the path itself belongs",
       WithStrings(RunBase({"ExePath=PathEditor"}), {"PathEditor=C:\\Windows\\notepad.exe"}),
       {},
       "21: error: ExePath \"PathEditor\" is a string name, but this key holds a path as written, not a string name: "
       "write the path itself, ExePath=C:\\Windows\\notepad.exe [path-not-string]\n",
       2},
      {"one group listed twice is one finding",
       Replace(MenuBase({"GroupCount=1", "Group0=G"}, {}), 22, "G=G\r\nG2=G"),
       {},
       "23: warning: group \"G\" is listed twice in [InstallerGroupsList], at line 22 and here: it is loaded twice, "
       "and menus show only the first [group-listed-twice]\n",
       1},
      {"a group shown twice in one menu",
       MenuBase({"GroupCount=2", "Group0=G", "Group1=G"}, {}),
       {},
       "21: warning: Group1 \"G\" names the group that Group0 at line 20 names already: the menu shows it twice "
       "[group-shown-twice]\n",
       1},
      {"a missing 16-colour icon is a warning",
       XPBase({"IconFilePath=icons\\G.ico", "Icon16FilePath=icons\\G16.ico"}),
       {icon},
       "27: warning: file \"icons\\G16.ico\" (Icon16FilePath of group \"G\") is not on the medium: on a screen of "
       "fewer than 256 colours the program refuses to load [missing-icon16]\n",
       1},
      {"an XP-style group with no 16-colour icon at all: on 16 colours it shows none",
       XPBase({"IconFilePath=icons\\G.ico"}),
       {icon},
       "26: warning: group \"G\" has an IconFilePath but no Icon16FilePath: on a screen of fewer than 256 colours "
       "it shows no icon; add Icon16FilePath with an icon of 16 colours [missing-icon16]\n",
       1},
      {"a bitmap saved as .ico is named for what it is",
       XPBase({"IconFilePath=icons\\G.ico", "Icon16FilePath=icons\\G.ico"}),
       {{"icons/G.ico", std::string("BM") + std::string(60, '\0')}},
       "26: error: the program refuses to load this medium: Cannot load the picture \"icons\\G.ico\": it is not an "
       "icon file; the file is a BMP picture: name it .bmp, or convert it [load-refused]\n",
       2},
      {"an icon saved as .bmp",
       XPBase({"IconFilePath=icons\\G.bmp", "Icon16FilePath=icons\\G.ico"}),
       {{"icons/G.bmp", Icon()}, icon},
       "26: error: the program refuses to load this medium: Cannot load the picture \"icons\\G.bmp\": it is not a "
       "bitmap file; the file is an icon: name it .ico, or convert it [load-refused]\n",
       2},
      {"a PNG picture saved as .ico",
       XPBase({"IconFilePath=icons\\G.ico", "Icon16FilePath=icons\\G.ico"}),
       {{"icons/G.ico", PngImage()}},
       "26: error: the program refuses to load this medium: Cannot load the picture \"icons\\G.ico\": it is not an "
       "icon file; the file is a PNG picture, which the program cannot show: convert it to an icon [load-refused]\n",
       2},
      {"a finding marked as intended on the line before",
       XPBase({"IconFilePath=icons\\G.ico", "; check: allow missing-icon16", "Icon16FilePath=icons\\G16.ico"}),
       {icon},
       "",
       0},
      {"an allowing comment with a misspelt id, and one with nothing to allow",
       XPBase({"; check: allow missing-file", "IconFilePath=icons\\G.ico", "; Check: allow missng-icon16",
               "Icon16FilePath=icons\\G16.ico"}),
       {icon},
       "26: warning: nothing on the next line is reported as \"missing-file\": this comment allows nothing "
       "[allow-unused]\n"
       "28: warning: no finding is called \"missng-icon16\"; did you mean \"missing-icon16\"? [allow-unknown]\n"
       "29: warning: file \"icons\\G16.ico\" (Icon16FilePath of group \"G\") is not on the medium: on a screen of "
       "fewer than 256 colours the program refuses to load [missing-icon16]\n",
       1},
      {"a document where a program belongs is named for what it is",
       RunBase({"ExePath=Docs\\Manual.pdf"}),
       {{"Docs/Manual.pdf", "%PDF-1.7\n"}},
       "20: warning: file \"Docs\\Manual.pdf\" (ExePath of action \"Run\") is a PDF document, not a Windows program: "
       "starting it fails, and nothing says so; use OpenDocument to open it with its program [not-a-program]\n",
       1},
      {"an installer package on a menu entry, through a string name: opened by its program",
       WithStrings(
           MenuBase({"GroupCount=1", "Group0=G"}, {"Count=1", "Installer0_Caption=T", "Installer0_ExePath=PathMsi"}),
           {"PathMsi=Setup\\Product.msi"}),
       {{"Setup/Product.msi", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)}},
       "16: note: file \"Setup\\Product.msi\" (string \"PathMsi\", Installer0_ExePath of group \"G\") is a Windows "
       "Installer package or an Office document: opened with its program [not-a-program]\n",
       0},
      {"a text file where a program belongs",
       RunBase({"ExePath=Notes.txt"}),
       {{"Notes.txt", "Read me first.\r\n"}},
       "20: warning: file \"Notes.txt\" (ExePath of action \"Run\") is a text file, not a Windows program: starting "
       "it fails, and nothing says so; use OpenDocument to open it with its program [not-a-program]\n",
       1},
      {"a batch file is started through the command interpreter",
       RunBase({"ExePath=Setup\\Run.bat"}),
       {{"Setup/Run.bat", "@echo off\r\n"}},
       "",
       0},
      {"a program path in quotes: the program quotes it once more",
       RunBase({"ExePath=\"Setup\\Setup.exe\""}),
       {},
       "20: warning: file \"\"Setup\\Setup.exe\"\" (ExePath of action \"Run\")"
       " holds a double quote: the program starts the path between double quotes, which this one ends early, so "
       "another program or none starts; write the path without quotes (Windows file names hold none) [quote-in-path]\n"
       "20: error: file \"\"Setup\\Setup.exe\"\" (ExePath of action \"Run\") is not on the medium [missing-file]\n",
       2},
      {"a quote inside a program path given by a string name",
       WithStrings(
           MenuBase({"GroupCount=1", "Group0=G"}, {"Count=1", "Installer0_Caption=T", "Installer0_ExePath=PathSetup"}),
           {"PathSetup=C:\\Program Files\\Lexivane\" \"\\Setup.exe"}),
       {},
       "16: warning: file \"C:\\Program Files\\Lexivane\" \"\\Setup.exe\" (string \"PathSetup\", Installer0_ExePath of "
       "group \"G\")"
       " holds a double quote: the program starts the path between double quotes, which this one ends early, so "
       "another program or none starts; write the path without quotes (Windows file names hold none) [quote-in-path]\n"
       "16: note: file \"C:\\Program Files\\Lexivane\" \"\\Setup.exe\" (string \"PathSetup\", Installer0_ExePath of "
       "group \"G\") is on the user's machine, not on the medium: it is not checked [leaves-medium]\n",
       1},
      {"a program named by a drive where the medium holds it: found only on that drive",
       RunBase({"ExePath=D:\\Sync\\Setup.exe"}),
       {{"Sync/Setup.exe", "MZ"}},
       "20: warning: file \"D:\\Sync\\Setup.exe\" (ExePath of action \"Run\") names a drive, but the medium holds "
       "it: the program finds it only where the medium is that drive; write the path relative to the medium, "
       "Sync\\Setup.exe [leaves-medium]\n",
       1},
      {"a program of the user's machine whose file name alone the medium holds is the user's",
       RunBase({"ExePath=C:\\Program Files\\Lexivane\\Setup.exe"}),
       {{"Setup.exe", "MZ"}},
       "20: note: file \"C:\\Program Files\\Lexivane\\Setup.exe\" (ExePath of action \"Run\") is on the user's "
       "machine, not on the medium: it is not checked [leaves-medium]\n",
       0},
      {"a program named by the drive of the medium's root",
       RunBase({"ExePath=E:Setup.exe"}),
       {{"Setup.exe", "MZ"}},
       "20: warning: file \"E:Setup.exe\" (ExePath of action \"Run\") names a drive, but the medium holds it: the "
       "program finds it only where the medium is that drive; write the path relative to the medium, Setup.exe "
       "[leaves-medium]\n",
       1},
      {"a picture named from the drive's root where the medium holds it, deeper in the author's folders",
       XPBase({"IconFilePath=\\Work\\Disc\\icons\\G.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon},
       "26: warning: file \"\\Work\\Disc\\icons\\G.ico\" (IconFilePath of group \"G\") starts at the root of "
       "the drive, but the medium holds it: the program finds it only where the medium is that drive's root "
       "folder; write the path relative to the medium, icons\\G.ico [leaves-medium]\n",
       1},
      {"quotes in parameters are the parameters' own",
       RunBase({"ExePath=Setup\\Setup.exe", "ExeParameters=/dir \"C:\\Program Files\""}),
       {{"Setup/Setup.exe", "MZ"}},
       "",
       0},
      {"an icon of PNG images only, which Windows XP cannot show",
       XPBase({"IconFilePath=icons\\P.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon, pngOnly},
       "26: warning: file \"icons\\P.ico\" (IconFilePath of group \"G\") holds PNG images only, no bitmap image: "
       "Windows XP cannot decode PNG, and there the program refuses to load; save a bitmap image in the icon beside "
       "them [png-only-icon]\n",
       1},
      {"an icon with a bitmap image beside its PNG image",
       XPBase({"IconFilePath=icons\\B.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon, pngAndBitmap},
       "",
       0},
      {"the menu program itself, in other letter case and through \".\"",
       RunBase({"ExePath=.\\pelmora.EXE"}),
       {{"Pelmora.exe", "MZ"}},
       "20: warning: file \".\\pelmora.EXE\" (ExePath of action \"Run\") is the menu program itself: it would start "
       "the menu again, and that one again, without end [starts-itself]\n",
       1},
      {"a path above the medium folder is never opened",
       RunBase({"ExePath=..\\Other\\Setup.exe"}),
       {},
       "20: warning: file \"..\\Other\\Setup.exe\" (ExePath of action \"Run\") leaves the medium (it climbs above the "
       "medium folder): it is not checked [leaves-medium]\n",
       1},
      {"a share is never opened",
       RunBase({"ExePath=\\\\server\\share\\Setup.exe"}),
       {},
       "20: warning: file \"\\\\server\\share\\Setup.exe\" (ExePath of action \"Run\") leaves the medium (it names a "
       "network share): it is not checked [leaves-medium]\n",
       1},
      {"an endless device named by its path is never opened",
       XPBase({"IconFilePath=/dev/zero", "Icon16FilePath=icons\\G.ico"}),
       {icon},
       "26: warning: file \"/dev/zero\" (IconFilePath of group \"G\") leaves the medium (it starts at the root of the "
       "drive): it is not checked, and the program refuses to load where it is missing [leaves-medium]\n"
       "26: error: the program refuses to load this medium: Cannot load the picture \"/dev/zero\": its extension "
       "names no picture kind (bmp, ico, wmf or emf) [load-refused]\n",
       2},
      {"an endless device reached by a link inside the medium is never opened",
       XPBase({"IconFilePath=icons\\Zero.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon, {"icons/Zero.ico", "/dev/zero", GuideFile::LinkTo}},
       "26: warning: file \"icons\\Zero.ico\" (IconFilePath of group \"G\") leaves the medium (\"Zero.ico\" is a link "
       "to a place outside the medium folder): it is not checked, and the program refuses to load where it is "
       "missing [leaves-medium]\n",
       1},
      {"a FIFO named as an icon is never opened",
       XPBase({"IconFilePath=icons\\Pipe.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon, {"icons/Pipe.ico", "", GuideFile::Fifo}},
       "26: error: file \"icons\\Pipe.ico\" (IconFilePath of group \"G\") is a FIFO (named pipe), not a regular file: "
       "the checker does not open it, and no disc can hold it [not-regular-file]\n",
       2},
      {"a FIFO named as a program is never opened",
       RunBase({"ExePath=Setup.exe"}),
       {{"Setup.exe", "", GuideFile::Fifo}},
       "20: error: file \"Setup.exe\" (ExePath of action \"Run\") is a FIFO (named pipe), not a regular file: the "
       "checker does not open it, and no disc can hold it [not-regular-file]\n",
       2},
      {"a picture beyond the limit is not read",
       XPBase({"IconFilePath=icons\\Huge.ico", "Icon16FilePath=icons\\G.ico"}),
       {icon, {"icons/Huge.ico", std::to_string(17u << 20), GuideFile::Sparse}},
       "26: warning: file \"icons\\Huge.ico\" (IconFilePath of group \"G\") is larger than 16 MB: the checker does not "
       "read it [too-large]\n",
       1},
      {"parameters one language lacks: a warning, not an error",
       With(WithStrings(
                MenuBase({"GroupCount=1", "Group0=G"}, {"Count=1", "Installer0_Caption=T",
                                                        "Installer0_ExePath=PathEditor", "Installer0_ExeParams=Par"}),
                {"PathEditor=C:\\Windows\\notepad.exe"}),
            {"[Strings_English]", "Par=en.txt", "[Strings_French]", "[Strings_German]", "Par=de.txt",
             "[Strings_Spanish]", "Par=es.txt", "[Strings_Italian]", "Par=it.txt", "[Strings_Portuguese]",
             "Par=pt.txt"}),
       {},
       "16: note: file \"C:\\Windows\\notepad.exe\" (string \"PathEditor\", Installer0_ExePath of group \"G\") is on "
       "the user's machine, not on the medium: it is not checked [leaves-medium]\n"
       "30: warning: string \"Par\" is missing from [Strings_French]: French users' program starts without these "
       "parameters [missing-string]\n",
       1},
  };
  for (const GuideRow& row : rows) {
    // Each row needs an empty folder: rows give icons/G.ico different contents, and making a link
    // or a FIFO fails where something of that name exists.
    TempMedium medium("guide");
    for (const GuideFile& file : row.Files) Make(medium.Folder, file);
    TMediumChecker checker(Ini(row.Lines), medium.Folder.string());
    const std::vector<TDiagnostic> findings = checker.Check();
    EXPECT_EQ(row.Expected, ShowWithIds(findings)) << row.What;
    EXPECT_EQ(row.ExitCode, ExitCodeOf(findings)) << row.What;
  }
}

// The checker's third argument names the menu program. The guide rows leave it out, and there
// Pelmora.exe is the one that would start itself. Here the same name must give no finding and
// Start.exe must give the warning, so an argument that was ignored would fail both passes.
TEST(MediumCheckerTest, TheMenuProgramIsTheOneNamedLikeTheConfiguration) {
  // "Start.ini" is read by "Start.exe": that one is the menu program, and
  // "Pelmora.exe" is another program.
  TempMedium medium("program-name");
  medium.Add("Start.exe", "MZ");
  medium.Add("Pelmora.exe", "MZ");
  for (const char* path : {"Start.exe", "Pelmora.exe"}) {
    TMediumChecker checker(Ini(RunBase({std::string("ExePath=") + path})), medium.Folder.string(), "Start.exe");
    EXPECT_EQ(std::string(path) == "Start.exe"
                  ? "20: warning: file \"Start.exe\" (ExePath of action \"Run\") is the menu program itself: it would "
                    "start the menu again, and that one again, without end [starts-itself]\n"
                  : "",
              ShowWithIds(checker.Check()))
        << path;
  }
}

// Ties the authors' document to the code: an id added to Finding::All makes this test fail until
// the reference has a table row for it.
TEST(MediumCheckerTest, TheReferenceListsEveryFindingId) {
  std::ifstream in(PELMORA_AUTHORING_REFERENCE, std::ios::binary);
  const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty text. Stopping here gives one message with the
  // path instead of a failure for each id.
  ASSERT_FALSE(reference.empty()) << PELMORA_AUTHORING_REFERENCE;
  // The bars and backticks are part of the search, so an id counts only as a whole table cell. A
  // mention in running text is not enough, and neither is a longer id that begins the same way, as
  // "missing-icon16" would for "missing-icon".
  for (const char* id : Finding::All)
    EXPECT_NE(std::string::npos, reference.find(std::string("| `") + id + "` |"))
        << "docs/authoring.md lists no finding `" << id << "` in its table of findings";
}

}  // namespace
