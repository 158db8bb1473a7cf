// A section header with a comment after it is no header to the reader: the
// line is ignored and the section's keys land in the section before. The
// checker names that one cause, once, and leaves out the findings it
// causes, in every encoding the reader takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "CheckerTestText.h"

namespace fs = std::filesystem;

namespace {

// A question whose No asks again in "AskBack"; line 11 is AskBack's header.
std::vector<std::string> Medium(const std::string& header) {
  return {"[PelmoraMain]",         // 1
          "FirstAction=Ask",       // 2
          "[PelmoraActionsList]",  // 3
          "A1=Ask",                // 4
          "A2=AskBack",            // 5
          "[PelmoraAction_Ask]",   // 6
          "Type=YesNoQuestion",    // 7
          "Name=Ask",              // 8
          "ActionIfYes=Exit",      // 9
          "ActionIfNo=AskBack",    // 10
          header,                  // 11
          "Type=YesNoQuestion",    // 12
          "Name=AskBack",          // 13
          "Title=T",               // 14
          "Question=Q",            // 15
          "ActionIfYes=Exit",      // 16
          "ActionIfNo=Exit",       // 17
          "[Strings_All]",         // 18
          "T=Title",               // 19
          "Q=Question"};           // 20
}

// UTF-16 little-endian with its mark, from ASCII.
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) bytes += {c, '\0'};
  return bytes;
}

struct HeaderRow {
  const char* What;
  std::string Bytes;
  std::string Expected;
  int ExitCode;
};

TEST(CommentedHeaderTest, OneFindingNamesTheCauseAndTheFindingsItCausesAreLeftOut) {
  const std::string header = "[PelmoraAction_AskBack] ; asked when the user says no";
  const std::string cause =
      "11: error: line \"[PelmoraAction_AskBack] ; asked when the user says no\": a header followed by a comment is "
      "no header: put the comment on its own line; ";
  const std::vector<HeaderRow> rows = {
      {"the header as meant checks clean", ScriptLines(Medium("[PelmoraAction_AskBack]")), "", 0},
      {"a comment after the header: one finding, the rest folded under it", ScriptLines(Medium(header)),
       cause + "the 7 findings it causes are left out (bare-line, missing-section, repeated-key, unknown-action): fix "
               "this line and check again [commented-header]\n",
       2},
      {"so in UTF-16 too", Utf16(ScriptLines(Medium(header))),
       cause + "the 7 findings it causes are left out (bare-line, missing-section, repeated-key, unknown-action): fix "
               "this line and check again [commented-header]\n",
       2},
      {"a comment after a header that causes nothing more",
       ScriptLines(Medium("[PelmoraAction_AskBack]")) + "[Notes] ; for the authors\r\n",
       "21: error: line \"[Notes] ; for the authors\": a header followed by a comment is no header: put the comment on "
       "its own line; the 1 finding it causes is left out (bare-line): fix this line and check again "
       "[commented-header]\n",
       2},
  };
  const fs::path folder = fs::path(::testing::TempDir()) / "pelmora-commented-header";
  fs::create_directories(folder);
  for (const HeaderRow& row : rows) {
    TMediumChecker checker(row.Bytes, folder.string());
    const std::vector<TDiagnostic> findings = checker.Check();
    EXPECT_EQ(row.Expected, FindingLines(findings)) << row.What;
    EXPECT_EQ(row.ExitCode, ExitCodeOf(findings)) << row.What;
  }
  fs::remove_all(folder);
}

}  // namespace
