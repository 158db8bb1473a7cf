// How the configuration text becomes sections and lines, and what each
// lookup of the reader returns. Every table row is one input with the
// result it must give; the comment says what the row shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "platform/Exceptions.h"
#include "platform/headless/Headless.h"

namespace {

using Lines = std::vector<std::string>;

// Copies the section's lines in index order into a plain vector, so a row can be compared in one
// step. A missing section and a header with no lines both come back as an empty vector, so a row
// that expects {} does not tell the two apart.
Lines SectionLines(const TMemIniFile& ini, const std::string& section) {
  TSectionValues values;
  ini.ReadSectionValues(section, values);
  Lines lines;
  for (int i = 0; i < values.Count(); ++i) lines.push_back(values.Strings(i));
  return lines;
}

// Puts every line in quotes so that blanks at its ends can be seen in a failure: the lines "A=1"
// and "bare" give { "A=1" "bare" }, and no lines give { }. The encoding test also compares two of
// these texts instead of the vectors.
std::string Show(const Lines& lines) {
  std::string text = "{";
  for (const std::string& line : lines) text += " \"" + line + "\"";
  return text + " }";
}

class IniFilesTest : public ::testing::Test {
 protected:
  // The headless files are state shared by all tests through static functions. This runs once per
  // test and not once per table row, so tests that add a file for each row call Reset again inside
  // their loop.
  void SetUp() override { Headless::Reset(); }
};

struct ParseRow {
  const char* What;
  // A row with a NUL must build its string with an explicit length, because a plain literal would
  // end at the NUL. For "[S]\nA=1\nB=2\0\nC=3\n" that is 4 + 4 + 3 + 1 + 1 + 4 = 17. When such a
  // text is edited, its length must be counted again.
  std::string Text;
  std::string Section;
  Lines Expected;
};

TEST_F(IniFilesTest, TextBecomesTheStoredLinesOfEachSection) {
  // Some literals are broken in two after a hex escape, because an escape takes in every hex digit
  // that follows it. Joined, "\x02" and "A" would become the single escape \x02A, and "\x0b" and
  // "1" would become \x0b1.
  const std::vector<ParseRow> rows = {
      {"blanks and tabs around name, '=' and value are dropped", "[S]\n  Name \t=\t Value  \n", "S", {"Name=Value"}},
      {"two '=' split at the first", "[S]\nA = b = c\n", "S", {"A=b = c"}},
      {"blanks inside name and value stay", "[S]\nmy key = x \t y\n", "S", {"my key=x \t y"}},
      {"a bare line is stored trimmed", "[S]\n  just text \t\n", "S", {"just text"}},
      {"keyed and bare lines keep file order", "[S]\nB=2\nbare\nA=1\n", "S", {"B=2", "bare", "A=1"}},
      {"empty value and empty name are kept", "[S]\nA=\n = v\n", "S", {"A=", "=v"}},
      {"whole-line comments are skipped, also indented", "[S]\n;c=1\n \t; c=2\nA=1\n", "S", {"A=1"}},
      {"';' inside a line is part of it", "[S]\nA=x ; y\n", "S", {"A=x ; y"}},
      {"'#' is an ordinary character", "[S]\n#A=1\n", "S", {"#A=1"}},
      {"double quotes keep their meaning of none", "[S]\nA=\"quoted\"\n", "S", {"A=\"quoted\""}},
      {"lines above the first header are ignored, also with '='", "A=1\nbare\n[S]\nB=2\n", "S", {"B=2"}},
      {"a header's name is trimmed inside the brackets", "  [ \tS  ]  \nA=1\n", "S", {"A=1"}},
      {"the empty name is a section name too", "[]\nA=1\n", "", {"A=1"}},
      {"blank name inside brackets is the empty name", "[   ]\nA=1\n", "", {"A=1"}},
      {"a header with a comment after it belongs to the previous section",
       "[S]\nA=1\n[T] ; note\nB=2\n",
       "S",
       {"A=1", "[T] ; note", "B=2"}},
      {"a header with a comment before any section is skipped", "[T] ; note\nB=2\n[U]\nC=3\n", "T", {}},
      {"a lone '[' is a bare line", "[S]\n[\nA=1\n", "S", {"[", "A=1"}},
      {"a lone ']' is a bare line", "[S]\n]\n", "S", {"]"}},
      {"only the outer brackets are removed", "[[S]]\nA=1\n", "[S]", {"A=1"}},
      {"a ']' inside a header name stays", "[a]b]\nA=1\n", "a]b", {"A=1"}},
      {"brackets around a whole line make a header, even with '='", "[x=1]\nA=1\n", "x=1", {"A=1"}},
      {"CR alone ends a line", "[S]\rA=1\rB=2", "S", {"A=1", "B=2"}},
      {"CR LF is one break", "[S]\r\nA=1\r\nB=2\r\n", "S", {"A=1", "B=2"}},
      {"LF CR is two breaks (the empty line is skipped)", "[S]\n\rA=1\n\rB=2\n\r", "S", {"A=1", "B=2"}},
      {"a last line without a break is a line", "[S]\nA=1", "S", {"A=1"}},
      {"a NUL cuts off the rest of the text", std::string("[S]\nA=1\nB=2\0\nC=3\n", 17), "S", {"A=1", "B=2"}},
      {"a NUL inside a line cuts that line", std::string("[S]\nA=12\0 34\n", 13), "S", {"A=12"}},
      {"a NUL inside a header leaves no header", std::string("[S\0]\nA=1\n", 9), "S", {}},
      {"control characters 1..31 are trimmed like blanks",
       "[S]\n\x01\x02"
       "A\x1f=\x0b"
       "1\x0c\n",
       "S",
       {"A=1"}},
      {"code 127 and no-break space 0xA0 are not trimmed",
       "[S]\n\xA0"
       "A=1\x7f\n",
       "S",
       {"\xA0"
        "A=1\x7f"}},
      {"a byte-order mark hides the first header", "\xEF\xBB\xBF[S]\nA=1\n[T]\nB=2\n", "S", {}},
      {"after a byte-order mark the next header is found", "\xEF\xBB\xBF[S]\nA=1\n[T]\nB=2\n", "T", {"B=2"}},
      {"duplicate sections: the last one is found, in any case", "[S]\nA=1\n[s]\nB=2\n", "S", {"B=2"}},
      {"duplicate sections are never merged", "[S]\nA=1\n[T]\nC=3\n[S]\nB=2\n", "S", {"B=2"}},
      {"an empty last duplicate hides a full one", "[S]\nA=1\n[S]\n", "S", {}},
      {"a missing section gives no lines", "[S]\nA=1\n", "Missing", {}},
      {"the empty text has no sections", "", "", {}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const ParseRow& row = rows[i];
    // The constructor takes the text as it stands, without the decoding that Open does. A
    // byte-order mark therefore stays in front of "[S]", the line no longer begins with '[', and
    // A=1 counts as a line above the first header. Through Open the same mark is removed, as the
    // encoding test shows.
    TMemIniFile ini(row.Text);
    const Lines actual = SectionLines(ini, row.Section);
    EXPECT_EQ(row.Expected, actual) << "row " << i << ": " << row.What << "\n  expected " << Show(row.Expected)
                                    << "\n  actual   " << Show(actual);
  }
}

struct ReadStringRow {
  const char* What;
  std::string Text;
  std::string Section;
  std::string Key;
  // The fixed default can be told from every stored value in the table. This separates
  // "FirstAction=", which gives the empty string, from a key that is not there, which gives
  // "<default>".
  std::string Expected;  // the default is always "<default>"
};

// The section is chosen first, then the key within it, with no way back: for "[M] FirstAction=a
// [M] Other=1" the second section is taken and the default comes out, not "a". Within a section
// the last line of a key wins here, while TSectionValues::Values takes the first. With the lines
// FirstAction=a and FirstAction=b, ReadString gives "b" and Values gives "a", so one lookup can't
// simply replace the other.
TEST_F(IniFilesTest, ReadStringFindsTheLastLineOfTheKeyInTheLastSection) {
  // Letter case is folded by character, not by shifting bytes. C3 84 and C3 A4 are a capital and
  // its small letter, and their second bytes differ by 0x20. C3 97 and C3 B7 differ by the same
  // 0x20 but are the signs for times and divide, so they must stay different.
  const std::vector<ReadStringRow> rows = {
      {"plain lookup", "[PelmoraMain]\nFirstAction=Start\n", "PelmoraMain", "FirstAction", "Start"},
      {"lower-case header and key match mixed-case names", "[pelmoramain]\nfirstaction=Start\n", "PelmoraMain",
       "FirstAction", "Start"},
      {"upper-case header and key match too", "[PELMORAMAIN]\nFIRSTACTION=Start\n", "PelmoraMain", "FirstAction",
       "Start"},
      {"the second of two keys in a section wins", "[M]\nFirstAction=a\nFirstAction=b\n", "M", "FirstAction", "b"},
      {"the second of two sections is read", "[M]\nFirstAction=a\n[M]\nOther=1\n", "M", "FirstAction", "<default>"},
      {"the key in the second of two sections", "[M]\nFirstAction=a\n[M]\nFirstAction=b\n", "M", "FirstAction", "b"},
      {"an empty value is the empty string, not the default", "[M]\nFirstAction=\n", "M", "FirstAction", ""},
      {"a missing section gives the default", "[M]\nFirstAction=a\n", "N", "FirstAction", "<default>"},
      {"a missing key gives the default", "[M]\nOther=a\n", "M", "FirstAction", "<default>"},
      {"a bare line is no key", "[M]\nFirstAction\n", "M", "FirstAction", "<default>"},
      {"a key's name must match whole", "[M]\nFirstActions=a\nFirst=b\n", "M", "FirstAction", "<default>"},
      {"blanks inside a key name must match", "[M]\nmy  key=a\nmy key=b\n", "M", "MY KEY", "b"},
      {"the value keeps its second '='", "[M]\nA=b=c\n", "M", "A", "b=c"},
      {"the empty key finds a line beginning with '='", "[M]\nA=1\n=v\n", "M", "", "v"},
      {"accented letters fold: \xC3\x84RGER / \xC3\xA4rger", "[\xC3\x84RGER]\n\xC3\x89T\xC3\x89=1\n", "\xC3\xA4rger",
       "\xC3\xA9t\xC3\xA9", "1"},
      {"the multiplication sign is no capital of the division sign", "[a\xC3\x97]\nk=1\n", "a\xC3\xB7", "k",
       "<default>"},
      {"\xC5\xA0 folds to \xC5\xA1", "[\xC5\xA0]\nk=1\n", "\xC5\xA1", "k", "1"},
      {"Polish, Greek and Cyrillic letters fold",
       "[\xC5\x81\xC3\x93"
       "D\xC5\xB9]\n\xCE\xA3\xCE\x9F\xD0\x96=1\n",
       "\xC5\x82\xC3\xB3"
       "d\xC5\xBA",
       "\xCF\x83\xCE\xBF\xD0\xB6", "1"},
      {"a letter of another script is another letter", "[\xD0\x90]\nk=1\n", "a", "k", "<default>"},
      {"the section name is looked up trimmed as stored", "[ S ]\nk=1\n", "S", "k", "1"},
      {"a name with blanks around it is not trimmed by the lookup", "[S]\nk=1\n", " S", "k", "<default>"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReadStringRow& row = rows[i];
    TMemIniFile ini(row.Text);
    const std::string actual = ini.ReadString(row.Section, row.Key, "<default>");
    EXPECT_EQ(row.Expected, actual) << "row " << i << ": " << row.What;
  }
}

// A false answer doesn't mean that the header is missing. The last section of the name is picked
// first and only then asked for lines, so "[S] A=1 [S]" gives false, although the first [S] holds
// a line.
TEST_F(IniFilesTest, SectionExistsOnlyForAFoundSectionWithLines) {
  const struct {
    const char* What;
    std::string Text;
    std::string Section;
    bool Expected;
  } rows[] = {
      {"a section with a keyed line", "[S]\nA=1\n", "S", true},
      {"a section with only a bare line", "[S]\nbare\n", "S", true},
      {"found in another letter case", "[s]\nA=1\n", "S", true},
      {"a header with nothing after it", "[S]\n", "S", false},
      {"a header followed only by comments and blank lines", "[S]\n; c\n\n  \n", "S", false},
      {"a header followed directly by another", "[S]\n[T]\nA=1\n", "S", false},
      {"a missing section", "[T]\nA=1\n", "S", false},
      {"the last of two is found: empty", "[S]\nA=1\n[S]\n", "S", false},
      {"the last of two is found: with lines", "[S]\n[S]\nA=1\n", "S", true},
  };
  for (const auto& row : rows) {
    TMemIniFile ini(row.Text);
    EXPECT_EQ(row.Expected, ini.SectionExists(row.Section)) << row.What;
  }
}

TEST_F(IniFilesTest, ReadSectionValuesReplacesWhatTheTargetHeld) {
  TMemIniFile ini("[S]\nA=1\n");
  TSectionValues target;
  // With this line in place an appending read would be noticed, since the count below would be 2
  // instead of 1.
  target.Add("Old=1");
  ini.ReadSectionValues("S", target);
  EXPECT_EQ(Lines{"A=1"}, SectionLines(ini, "S"));
  // Has to stop the test on failure, because Strings(0) on an empty list throws EListError.
  ASSERT_EQ(1, target.Count());
  EXPECT_EQ("A=1", target.Strings(0));

  // A missing section leaves the target empty even though it held lines.
  ini.ReadSectionValues("Missing", target);
  // The target still held A=1 from the read before, so a read that returned early for an unknown
  // section without clearing would leave 1 here.
  EXPECT_EQ(0, target.Count());
}

TEST_F(IniFilesTest, ManySectionsAreEachFoundWithTheirOwnLines) {
  // The shape of a large script: many action sections of a handful of keys.
  const int sections = 100000;
  std::string text;
  for (int i = 0; i < sections; ++i)
    text += "[PelmoraAction_" + std::to_string(i) + "]\nType=ExecuteProgram\nName=Action" + std::to_string(i) + "\n";
  TMemIniFile ini(text);
  // One list serves all the lookups, so lines left over from an earlier section would show up as a
  // count above 2.
  TSectionValues values;
  // The step of 997 samples 101 sections, from 0 to 99700. The last section, 99999, is not among
  // them and gets its own check after the loop.
  for (int i = 0; i < sections; i += 997) {
    // The lower-case name makes each lookup depend on case folding as well. Many names are also
    // the beginning of others, such as ..._997 and ..._9970, so a match on the beginning alone
    // could return the wrong section.
    ini.ReadSectionValues("pelmoraaction_" + std::to_string(i), values);
    ASSERT_EQ(2, values.Count()) << "section " << i;
    EXPECT_EQ("Action" + std::to_string(i), values.Values("Name")) << "section " << i;
  }
  EXPECT_EQ("Action99999", ini.ReadString("PelmoraAction_99999", "Name", ""));
}

struct OpenRow {
  const char* What;
  // This is a plain function pointer, so only lambdas that capture nothing fit. That is why the
  // rows spell the path out instead of using the local variable, and the two must be kept equal.
  void (*Arrange)();
  bool Throws;
  std::string ExpectedValue;  // of [S] A, when it does not throw
};

TEST_F(IniFilesTest, OpenReadsTheFileOrGivesAnEmptyConfiguration) {
  const std::string path = "C:\\Medium\\Pelmora.ini";
  const OpenRow rows[] = {
      {"a readable file is parsed", [] { Headless::AddFile("C:\\Medium\\Pelmora.ini", "[S]\r\nA=1\r\n"); }, false, "1"},
      {"no file is an empty configuration", [] {}, false, "<default>"},
      {"a folder of that name is no file", [] { Headless::AddFolder("C:\\Medium\\Pelmora.ini"); }, false, "<default>"},
      {"a file that cannot be read is an error",
       [] { Headless::AddUnreadableFile("C:\\Medium\\Pelmora.ini", "Access is denied"); }, true, ""},
  };
  for (const OpenRow& row : rows) {
    // Without this the file added by the first row would still be there for the row that expects
    // none.
    Headless::Reset();
    row.Arrange();
    if (row.Throws) {
      EXPECT_THROW(TMemIniFile::Open(path), EFOpenError) << row.What;
      continue;
    }
    std::unique_ptr<TMemIniFile> ini = TMemIniFile::Open(path);
    // Open gives an object even when there is no file or a folder has that name. A caller sees the
    // same result as for a file without the key and can't tell the cases apart through ReadString.
    ASSERT_TRUE(ini) << row.What;
    EXPECT_EQ(row.ExpectedValue, ini->ReadString("S", "A", "<default>")) << row.What;
  }
}

// UTF-16 little-endian bytes of text, after the mark FF FE.
std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  // The low byte goes first: U+00E4 becomes E4 00. A character beyond U+FFFF arrives as two units,
  // so U+1F600, which is D83D DE00, becomes 3D D8 00 DE. The bytes are added as single characters,
  // not as a C string, so the zero bytes are kept.
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

const char* NameOf(TScriptEncoding encoding) {
  switch (encoding) {
    case TScriptEncoding::Ansi:
      return "ANSI";
    case TScriptEncoding::Utf8:
      return "UTF-8";
    case TScriptEncoding::Utf8Marked:
      return "UTF-8 with mark";
    case TScriptEncoding::Utf16:
      return "UTF-16";
  }
  // Reached only by a value outside the enumeration. The switch has no default label, which lets a
  // compiler warn when a new encoding is added without a name.
  return "?";
}

struct EncodingRow {
  const char* What;
  // The row with half a surrogate pair adds its last four bytes with an explicit length, since
  // they end in a NUL: 3D D8 is the unit D83D without its partner, and 78 00 is the 'x' that must
  // survive after it.
  std::string Bytes;
  TScriptEncoding Expected;
  Lines ExpectedLines;  // of [S], as the program keeps them: UTF-8
};

TEST_F(IniFilesTest, EveryEncodingIsReadIntoUtf8) {
  using E = TScriptEncoding;
  // Without a mark, one invalid sequence makes the whole file ANSI, including the parts that would
  // be valid UTF-8. In "\xC3\xA4 \xC3(" the first two bytes are then read as two characters,
  // giving C3 83 C2 A4. With a UTF-8 mark the encoding is settled: only the bad byte FF becomes
  // U+FFFD, and the C3 A4 after it stays one letter.
  const std::vector<EncodingRow> rows = {
      {"ANSI is read through the code page (1252 here)", "[S]\r\nA=W\xE4hlen\r\n", E::Ansi, {"A=W\xC3\xA4hlen"}},
      {"the code page's punctuation: the euro sign and typographic quotes",
       "[S]\nA=\x80 \x84x\x93\n",
       E::Ansi,
       {"A=\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C"}},
      {"plain ASCII is read as it is", "[S]\nA=1\n", E::Ansi, {"A=1"}},
      {"UTF-8 without a mark, LF", "[S]\nA=W\xC3\xA4hlen\nB=2\n", E::Utf8, {"A=W\xC3\xA4hlen", "B=2"}},
      {"UTF-8 without a mark, CR LF", "[S]\r\nA=W\xC3\xA4hlen\r\nB=2\r\n", E::Utf8, {"A=W\xC3\xA4hlen", "B=2"}},
      {"the UTF-8 mark is no part of the first section's name",
       "\xEF\xBB\xBF[S]\r\nA=W\xC3\xA4hlen\r\n",
       E::Utf8Marked,
       {"A=W\xC3\xA4hlen"}},
      {"a UTF-8 mark on plain ASCII", "\xEF\xBB\xBF[S]\nA=1\n", E::Utf8Marked, {"A=1"}},
      {"the UTF-16 mark is no part of the text, CR LF",
       Utf16File(u"[S]\r\nA=W\u00E4hlen\r\nB=2\r\n"),
       E::Utf16,
       {"A=W\xC3\xA4hlen", "B=2"}},
      {"UTF-16 with LF", Utf16File(u"[S]\nA=W\u00E4hlen\n"), E::Utf16, {"A=W\xC3\xA4hlen"}},
      {"a UTF-8 mark alone is an empty configuration", "\xEF\xBB\xBF", E::Utf8Marked, {}},
      {"a UTF-16 mark alone is an empty configuration", "\xFF\xFE", E::Utf16, {}},
      {"Greek, Polish, Cyrillic and Japanese keep their characters",
       "[S]\nA=\xCE\x94 \xC5\x81\xC3\xB3"
       "d\xC5\xBA \xD0\x96 \xE6\x97\xA5\xE6\x9C\xAC\n",
       E::Utf8,
       {"A=\xCE\x94 \xC5\x81\xC3\xB3"
        "d\xC5\xBA \xD0\x96 \xE6\x97\xA5\xE6\x9C\xAC"}},
      {"so in UTF-16",
       Utf16File(u"[S]\nA=\u0394 \u0141\u00F3d\u017A \u0416 \u65E5\u672C\n"),
       E::Utf16,
       {"A=\xCE\x94 \xC5\x81\xC3\xB3"
        "d\xC5\xBA \xD0\x96 \xE6\x97\xA5\xE6\x9C\xAC"}},
      {"a character beyond U+FFFF", "[S]\nA=\xF0\x9F\x98\x80\n", E::Utf8, {"A=\xF0\x9F\x98\x80"}},
      {"a surrogate pair of UTF-16 is one character",
       Utf16File(u"[S]\nA=\U0001F600\n"),
       E::Utf16,
       {"A=\xF0\x9F\x98\x80"}},
      {"a UTF-16 surrogate without its partner becomes U+FFFD",
       Utf16File(u"[S]\nA=") + std::string("\x3D\xD8x\0", 4),
       E::Utf16,
       {"A=\xEF\xBF\xBDx"}},
      {"invalid UTF-8 (a lead byte without its continuation) is ANSI",
       "[S]\nA=\xC3\xA4 \xC3(\n",
       E::Ansi,
       {"A=\xC3\x83\xC2\xA4 \xC3\x83("}},
      {"an overlong form is invalid UTF-8: ANSI",
       "[S]\nA=\xC3\xA4\xC0\xAF\n",
       E::Ansi,
       {"A=\xC3\x83\xC2\xA4\xC3\x80\xC2\xAF"}},
      {"an encoded surrogate is invalid UTF-8: ANSI",
       "[S]\nA=\xC3\xA4\xED\xA0\x80\n",
       E::Ansi,
       {"A=\xC3\x83\xC2\xA4\xC3\xAD\xC2\xA0\xE2\x82\xAC"}},
      {"a sequence cut short by the end of the file is invalid: ANSI",
       "[S]\nA=\xC3\xA4\xE2\x82",
       E::Ansi,
       {"A=\xC3\x83\xC2\xA4\xC3\xA2\xE2\x80\x9A"}},
      {"after a UTF-8 mark an invalid byte becomes U+FFFD and the rest is read",
       "\xEF\xBB\xBF[S]\nA=\xFF\xC3\xA4\n",
       E::Utf8Marked,
       {"A=\xEF\xBF\xBD\xC3\xA4"}},
      {"the odd last byte of a UTF-16 file is dropped", Utf16File(u"[S]\nA=1") + "x", E::Utf16, {"A=1"}},
  };
  const std::string path = "C:\\Medium\\Pelmora.ini";
  for (const EncodingRow& row : rows) {
    Headless::Reset();
    // The encoding is checked apart from the decoded lines, because a wrong guess can still give
    // the right text: plain ASCII reads the same as ANSI and as UTF-8. One side is made a
    // std::string so that the texts are compared and not two pointers.
    EXPECT_EQ(NameOf(row.Expected), std::string(NameOf(ScriptEncodingOf(row.Bytes)))) << row.What;
    Headless::AddFile(path, row.Bytes);
    const std::unique_ptr<TMemIniFile> ini = TMemIniFile::Open(path);
    EXPECT_EQ(Show(row.ExpectedLines), Show(SectionLines(*ini, "S"))) << row.What;
  }
}

TEST_F(IniFilesTest, AnUnreadableFileIsReportedWithItsPathAndTheReason) {
  Headless::AddUnreadableFile("C:\\Medium\\Pelmora.ini", "The process cannot access the file");
  // A try block is used instead of EXPECT_THROW because the exception itself is examined. Path and
  // reason are looked for as parts of the message, so the words around them may change.
  try {
    TMemIniFile::Open("C:\\Medium\\Pelmora.ini");
    FAIL() << "expected EFOpenError";
  } catch (const EFOpenError& e) {
    EXPECT_STREQ("EFOpenError", e.ClassName());
    EXPECT_NE(std::string::npos, e.Message().find("C:\\Medium\\Pelmora.ini")) << e.Message();
    EXPECT_NE(std::string::npos, e.Message().find("The process cannot access the file")) << e.Message();
  }
}

}  // namespace
