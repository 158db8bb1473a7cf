// Files that are not configuration files at all: binary garbage, huge
// lines, nothing but NULs, line breaks or brackets. Nothing in the text is
// ever an error; the reader must parse it by its rules and not crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/IniFiles.h"
#include "platform/headless/Headless.h"

namespace {

class IniBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
};

// A stored line is non-empty and trimmed, holds no line break or NUL, and
// if it is keyed, its name and value are trimmed as well.
bool IsStoredLine(const std::string& line) {
  auto trimmed = [](const std::string& s) {
    return s.empty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
  };
  if (line.empty() || line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return trimmed(line);
  return trimmed(line.substr(0, equals)) && trimmed(line.substr(equals + 1));
}

void ExpectWellFormed(const TMemIniFile& ini, const std::string& section, const char* what) {
  TSectionValues values;
  ini.ReadSectionValues(section, values);
  EXPECT_EQ(values.Count() > 0, ini.SectionExists(section)) << what << ", section \"" << section << "\"";
  for (int i = 0; i < values.Count(); ++i) {
    EXPECT_TRUE(IsStoredLine(values.Strings(i))) << what << ", line " << i;
    values.Values(values.Names(i));
  }
}

TEST_F(IniBadInputTest, RandomBytesParseIntoWellFormedSections) {
  // Bytes drawn mostly from the characters the syntax cares about, so that
  // headers, keys and comments come up often; the rest anything at all.
  const std::string alphabet = std::string(
      "[]=;\r\n \t\x01\xC4\xE4"
      "aA\0",
      15);
  std::mt19937 random(20240611);
  for (int round = 0; round < 20; ++round) {
    std::string text(64 * 1024, '\0');
    for (char& c : text) {
      const unsigned pick = random() % 100;
      c = pick < 90 ? alphabet[pick % alphabet.size()] : static_cast<char>(random() % 256);
    }
    if (round % 2) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    TMemIniFile ini(text);
    for (const char* section : {"", "a", "A", "aa", "\xC4", "a a", "=", "]"}) ExpectWellFormed(ini, section, "random");
    ini.ReadString("a", "a", "");
    ini.ReadString("", "", "");
  }
}

TEST_F(IniBadInputTest, HugeLinesAreOrdinaryLines) {
  const std::string big(8 * 1024 * 1024, 'x');

  TMemIniFile value("[S]\nKey=" + big + "\nNext=1\n");
  EXPECT_EQ(big.size(), value.ReadString("S", "Key", "").size());
  EXPECT_EQ("1", value.ReadString("S", "Next", ""));

  TMemIniFile header("[" + big + "]\nKey=1\n");
  EXPECT_EQ("1", header.ReadString(big, "KEY", ""));

  TMemIniFile key("[S]\n" + big + "=v\n");
  EXPECT_EQ("v", key.ReadString("S", big, ""));

  // One line of nothing but '[' is neither a header nor inside a section.
  TMemIniFile brackets(std::string(4 * 1024 * 1024, '[') + "\n[S]\nA=1\n");
  EXPECT_EQ("1", brackets.ReadString("S", "A", ""));
}

TEST_F(IniBadInputTest, DegenerateFilesGiveNoSectionsOrEmptyOnes) {
  const struct {
    const char* What;
    std::string Text;
    std::string Section;  // the one section the text may hold
  } rows[] = {
      {"only NULs", std::string(1024 * 1024, '\0'), ""},
      {"only LF", std::string(1024 * 1024, '\n'), ""},
      {"only CR", std::string(1024 * 1024, '\r'), ""},
      {"only LF CR pairs",
       [] {
         std::string s;
         for (int i = 0; i < 512 * 1024; ++i) s += "\n\r";
         return s;
       }(),
       ""},
      {"only '['", std::string(1024 * 1024, '['), "["},
      {"only '[' lines",
       [] {
         std::string s;
         for (int i = 0; i < 256 * 1024; ++i) s += "[\n";
         return s;
       }(),
       "["},
      {"only empty headers",
       [] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "[]\r\n";
         return s;
       }(),
       ""},
      {"only '='", std::string(1024 * 1024, '='), ""},
      {"only blanks and control characters", std::string(1024 * 1024, '\x1f'), ""},
  };
  for (const auto& row : rows) {
    TMemIniFile ini(row.Text);
    EXPECT_FALSE(ini.SectionExists(row.Section)) << row.What;
    EXPECT_EQ("<default>", ini.ReadString(row.Section, "", "<default>")) << row.What;
    TSectionValues values;
    ini.ReadSectionValues(row.Section, values);
    EXPECT_EQ(0, values.Count()) << row.What;
  }
}

}  // namespace
