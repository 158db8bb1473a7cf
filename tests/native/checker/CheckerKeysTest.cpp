// The checker knows a kind's keys from the table registered with it, and
// nothing else: a kind only this test registers, with keys no built-in kind
// has, is checked like the built-in ones (its keys accepted, its next
// actions followed as branches of the chain, its string names looked up,
// its integers and numbered keys checked) without a change to the checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "engine/PelmoraActions.h"

namespace {

enum { LabelKey, BranchKey, StepsKey, StepKey };
constexpr TScriptKey BranchKeys[] = {
    {"Label", TKeyRole::StringName, 0},
    {"Branch", TKeyRole::NextAction, 0},
    {"Steps", TKeyRole::Count, 0},
    {"Step%d", TKeyRole::NextAction, 0},
};
const TScriptKeys BranchKeyTable = KeyTable(BranchKeys, &TPelmoraAction::Keys);

// Goes on with "Branch".
class TTestBranchAction : public TPelmoraAction {
 public:
  void LoadFromSection(const TSectionValues& section) override {
    TPelmoraAction::LoadFromSection(section);
    Branch = section.Values(BranchKeys[BranchKey].Name);
  }
  void Execute(std::string& nextAction) override { nextAction = Branch; }
  std::string Branch;
};

PELMORA_REGISTER_ACTION(3201, TTestBranchAction, "TestBranch", BranchKeyTable);

// Two actions of the test kind: the second is reached only through the
// first one's Branch.
std::vector<std::string> Medium() {
  return {"[PelmoraMain]",          // 1
          "FirstAction=Start",      // 2
          "[PelmoraActionsList]",   // 3
          "A1=Start",               // 4
          "A2=Later",               // 5
          "[PelmoraAction_Start]",  // 6
          "Type=TestBranch",        // 7
          "Name=Start",             // 8
          "Label=L",                // 9
          "Branch=Later",           // 10
          "Steps=1",                // 11
          "Step0=Exit",             // 12
          "[PelmoraAction_Later]",  // 13
          "Type=TestBranch",        // 14
          "Name=Later",             // 15
          "Branch=Exit",            // 16
          "[Strings_All]",          // 17
          "L=Label"};               // 18
}

std::string Ini(std::vector<std::string> lines, size_t lineNumber = 0, const std::string& text = "") {
  if (lineNumber) lines[lineNumber - 1] = text;
  std::string ini;
  for (const std::string& line : lines) ini += line + "\r\n";
  return ini;
}

std::string Show(const std::vector<TDiagnostic>& findings) {
  std::string text;
  for (const TDiagnostic& d : findings)
    text += std::to_string(d.Line) + (d.Severity == TSeverity::Error ? ": error: " : ": warning: ") + d.Message + "\n";
  return text;
}

struct KeyRow {
  const char* What;
  size_t Line;  // replaced by Text; 0: the medium as it is
  const char* Text;
  const char* Expected;
};

TEST(CheckerKeysTest, AKindIsCheckedByTheTableItRegisters) {
  const KeyRow rows[] = {
      // Its keys are known, and Later counts as reached through Branch.
      {"the medium as it is", 0, "", ""},
      {"a key the table lacks is read by nothing", 9, "Lable=L",
       "9: warning: key \"Lable\" is read by nothing in a TestBranch action\n"},
      {"a next-action key is followed", 10, "Branch=Nowhere",
       "10: error: Branch \"Nowhere\" names no action: the run ends here\n"
       "13: warning: action \"Later\" is never reached from FirstAction\n"},
      {"a missing next-action key ends the run", 16, "; no Branch",
       "13: warning: no Branch: the run ends here; write Branch=Exit to end it on purpose\n"},
      {"a string name is looked up", 9, "Label=Missing",
       "9: error: string \"Missing\" is defined in no strings section: every user sees an empty text\n"},
      {"a count is an integer", 11, "Steps=one",
       "11: warning: Steps \"one\" is not an integer: it counts as 0\n"
       "12: warning: key \"Step0\" is ignored: Steps=one reads none\n"},
      {"a numbered next-action key below its count is followed", 12, "Step0=Nowhere",
       "12: error: Step0 \"Nowhere\" names no action: the run ends here\n"},
      {"a numbered key at its count is ignored, and the one below it missing", 12, "Step1=Exit",
       "6: warning: no Step0: the run ends here; write Step0=Exit to end it on purpose\n"
       "12: warning: key \"Step1\" is ignored: Steps=1 reads Step0 to Step0\n"},
  };
  for (const KeyRow& row : rows) {
    TMediumChecker checker(Ini(Medium(), row.Line, row.Text), ".");
    EXPECT_EQ(row.Expected, Show(checker.Check())) << row.What;
  }
}

TEST(CheckerKeysTest, TheKindsNextActionKeysAreBranchesOfTheGraph) {
  TMediumChecker checker(Ini(Medium()), ".");
  EXPECT_EQ(
      "digraph medium {\n"
      "  node [shape=box];\n"
      "  start [label=\"start\", shape=oval];\n"
      "  a0 [label=\"Start\\nTestBranch\", shape=box];\n"
      "  a1 [label=\"Later\\nTestBranch\", shape=box];\n"
      "  exit [label=\"Exit\", shape=doublecircle];\n"
      "  start -> a0 [label=\"FirstAction\"];\n"
      "  a0 -> a1 [label=\"Branch\"];\n"
      "  a0 -> exit [label=\"Step0\"];\n"
      "  a1 -> exit [label=\"Branch\"];\n"
      "}\n",
      checker.Graph(TGraphFormat::Dot));
}

}  // namespace
