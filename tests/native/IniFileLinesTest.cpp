// The reader's line numbers for tools: every section header and stored line
// carries the number of its line in the file, counted as the reader breaks
// lines, and the parse is the reader's own (same sections, same lines).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IniFileLines.h"
#include "platform/headless/Headless.h"

namespace {

struct LinesRow {
  const char* What;
  std::string Text;
  // "header@n" for each section, then "line@n" for each of its stored lines.
  std::vector<std::string> Expected;
};

std::vector<std::string> Numbered(const TIniFileLines& file) {
  std::vector<std::string> result;
  for (int s = 0; s < file.SectionCount(); ++s) {
    result.push_back("[" + std::string(file.SectionName(s)) + "]@" + std::to_string(file.SectionLineNumber(s)));
    for (int i = 0; i < file.StoredLineCount(s); ++i) {
      const TIniFileLines::TStoredLine line = file.StoredLine(s, i);
      result.push_back(std::string(line.Text) + "@" + std::to_string(line.Number));
    }
  }
  return result;
}

std::string Show(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += " " + line;
  return text;
}

TEST(IniFileLinesTest, EverySectionAndStoredLineKnowsItsLine) {
  const std::vector<LinesRow> rows = {
      {"LF breaks", "[A]\nx=1\n\n[B]\ny=2\n", {"[A]@1", "x=1@2", "[B]@4", "y=2@5"}},
      {"CR LF is one break", "[A]\r\nx=1\r\n[B]\r\ny = 2\r\n", {"[A]@1", "x=1@2", "[B]@3", "y=2@4"}},
      {"a lone CR breaks too", "[A]\rx=1\ry=2", {"[A]@1", "x=1@2", "y=2@3"}},
      {"LF CR is two breaks", "[A]\n\rx=1", {"[A]@1", "x=1@3"}},
      {"comments and lines above the first header count but store nothing",
       "junk=1\n; c\n[A]\n;x=1\n  bare  \n",
       {"[A]@3", "bare@5"}},
      {"a repeated section keeps both places", "[A]\nx=1\n[a]\nx=2\n", {"[A]@1", "x=1@2", "[a]@3", "x=2@4"}},
      {"the text ends at its first NUL", std::string("[A]\nx=1\n\0[B]\n", 13), {"[A]@1", "x=1@2"}},
  };
  for (const LinesRow& row : rows) {
    const TIniFileLines file(row.Text);
    EXPECT_EQ(Show(row.Expected), Show(Numbered(file))) << row.What;
  }
}

TEST(IniFileLinesTest, LookupsMatchTheReadersOwn) {
  Headless::Reset();
  const std::string text = "[Main]\nFirstAction=A\nFirstAction=B\n[S]\nk=1\n[s]\nk=2\n";
  const TIniFileLines file(text);
  const TMemIniFile reader(text);
  EXPECT_EQ(reader.ReadString("Main", "FirstAction", "-"), file.File().ReadString("Main", "FirstAction", "-"));
  // The last of two sections of one name is the one found.
  EXPECT_EQ(2, file.SectionIndex("S"));
  EXPECT_EQ(6u, file.SectionLineNumber(file.SectionIndex("S")));
  EXPECT_EQ(-1, file.SectionIndex("Missing"));
}

}  // namespace
