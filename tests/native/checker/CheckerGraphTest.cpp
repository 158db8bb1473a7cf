// The action chain as a graph, compared whole; the demo medium as the build
// assembles it; how the checker finds a medium's configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker/MediumChecker.h"
#include "checker/MediumInput.h"

namespace fs = std::filesystem;

namespace {

// A question leading to a registry test and a menu of two groups, one of
// them misspelt, and a next action that names nothing.
const char GraphMedium[] =
    "[PelmoraMain]\n"
    "FirstAction=Ask\n"
    "[PelmoraActionsList]\n"
    "1=Ask\n"
    "2=Detect\n"
    "3=Menu\n"
    "[PelmoraAction_Ask]\n"
    "Type=YesNoQuestion\n"
    "Name=Ask\n"
    "ActionIfYes=Detect\n"
    "ActionIfNo=Exit\n"
    "[PelmoraAction_Detect]\n"
    "Type=DetectProgram\n"
    "Name=Detect\n"
    "ActionIfExists=Menu\n"
    "ActionIfNotExists=Nowhere\n"
    "[PelmoraAction_Menu]\n"
    "Type=InstallDialogXP\n"
    "Name=Menu \"Main\"\n"
    "GroupCount=2\n"
    "Group0=Tools\n"
    "Group1=Docs\n"
    "[InstallerGroupsList]\n"
    "G=Tools\n"
    "[InstallerGroup_Tools]\n"
    "Name=Tools\n"
    "ActionAfter=Ask\n";

// Node ids come from position: a0 to a2 follow [PelmoraActionsList], and the m nodes are numbered
// in the order in which the edges reach a missing target. A branch is matched against an action's
// Name, not its section: [PelmoraAction_Menu] has the Name Menu "Main", so ActionIfExists=Menu
// leads to the dashed m0, and no edge enters a2.
TEST(MediumGraphTest, DotShowsActionsGroupsBranchesAndExit) {
  TMediumChecker checker(GraphMedium, ".");
  // One string holds the whole graph, so a change in node order, edge order or escaping fails the
  // test. Graph is called here without a Check before it.
  EXPECT_EQ(
      "digraph medium {\n"
      "  node [shape=box];\n"
      "  start [label=\"start\", shape=oval];\n"
      "  a0 [label=\"Ask\\nYesNoQuestion\", shape=box];\n"
      "  a1 [label=\"Detect\\nDetectProgram\", shape=box];\n"
      "  a2 [label=\"Menu \\\"Main\\\"\\nInstallDialogXP\", shape=box];\n"
      "  g0 [label=\"group Tools\", shape=folder];\n"
      "  exit [label=\"Exit\", shape=doublecircle];\n"
      "  m0 [label=\"Menu\\nno such action\", shape=box, style=dashed];\n"
      "  m1 [label=\"Nowhere\\nno such action\", shape=box, style=dashed];\n"
      "  m2 [label=\"group Docs\\nno such group\", shape=box, style=dashed];\n"
      "  start -> a0 [label=\"FirstAction\"];\n"
      "  a0 -> a1 [label=\"ActionIfYes\"];\n"
      "  a0 -> exit [label=\"ActionIfNo\"];\n"
      "  a1 -> m0 [label=\"ActionIfExists\"];\n"
      "  a1 -> m1 [label=\"ActionIfNotExists\"];\n"
      "  a2 -> g0 [label=\"Group0\"];\n"
      "  a2 -> m2 [label=\"Group1\"];\n"
      "  g0 -> a0 [label=\"ActionAfter\"];\n"
      "}\n",
      checker.Graph(TGraphFormat::Dot));
}

TEST(MediumGraphTest, MermaidShowsTheSameGraph) {
  TMediumChecker checker(GraphMedium, ".");
  // The ids and the edge order must match the Dot form. What differs is the notation: a quote in a
  // name becomes #quot;, and the dashes of the missing nodes are style lines after the last edge.
  EXPECT_EQ(
      "flowchart TD\n"
      "  start([\"start\"])\n"
      "  a0[\"Ask<br/>YesNoQuestion\"]\n"
      "  a1[\"Detect<br/>DetectProgram\"]\n"
      "  a2[\"Menu #quot;Main#quot;<br/>InstallDialogXP\"]\n"
      "  g0[/\"group Tools\"/]\n"
      "  exit((\"Exit\"))\n"
      "  m0[\"Menu<br/>no such action\"]\n"
      "  m1[\"Nowhere<br/>no such action\"]\n"
      "  m2[\"group Docs<br/>no such group\"]\n"
      "  start -->|FirstAction| a0\n"
      "  a0 -->|ActionIfYes| a1\n"
      "  a0 -->|ActionIfNo| exit\n"
      "  a1 -->|ActionIfExists| m0\n"
      "  a1 -->|ActionIfNotExists| m1\n"
      "  a2 -->|Group0| g0\n"
      "  a2 -->|Group1| m2\n"
      "  g0 -->|ActionAfter| a0\n"
      "  style m0 stroke-dasharray: 5 5\n"
      "  style m1 stroke-dasharray: 5 5\n"
      "  style m2 stroke-dasharray: 5 5\n",
      checker.Graph(TGraphFormat::Mermaid));
}

// Binary mode keeps the line ends as they are on disk, since the result is compared byte for byte.
// A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoMediumCheckTest, TheAssembledDemoMediumHasNoErrors) {
  TMediumInput input;
  std::string message;
  // ASSERT ends the test here, because without an opened medium there is no text or folder to
  // check.
  ASSERT_TRUE(OpenMedium(PELMORA_DEMO_MEDIUM, input, message)) << message;
  const std::vector<TDiagnostic> findings = TMediumChecker(input.Text, input.Folder).Check();
  std::string shown;
  for (const TDiagnostic& d : findings)
    shown += std::to_string(d.Line) + (d.Severity == TSeverity::Error ? ": error: " : ": warning: ") + d.Message + "\n";
  // ChooseMenu reaches both menus (by a registry value); nothing may be
  // found.
  EXPECT_EQ(ReadText(PELMORA_CHECKER_MEDIA "/demo.expected"), shown);
  // As the tables in MediumCheckerTest.cpp show, an error gives exit code 2 and warnings give 1.
  // An error therefore fails here even if demo.expected lists it.
  EXPECT_LE(ExitCodeOf(findings), 1);
}

struct OpenRow {
  const char* What;
  std::vector<std::string> Files;  // in a fresh folder
  std::string Given;               // relative to it
  bool Opens;
  std::string Found;  // the file name found, or the end of the message
};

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
    // The rows share one folder name, so files left from an earlier row or an aborted run would
    // change which .ini is found.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // OpenMedium reads it.
    for (const std::string& file : row.Files) std::ofstream(folder / file) << "[S]\n";
    TMediumInput input;
    std::string message;
    const bool opened = OpenMedium((folder / row.Given).string(), input, message);
    EXPECT_EQ(row.Opens, opened) << row.What << ": " << message;
    // The same column serves both outcomes: the path found, or the message. Only the end is
    // compared, because the path begins with the temporary folder, which differs between machines.
    const std::string& shown = opened ? input.IniPath : message;
    // The size must be tested first: with a shorter text the unsigned subtraction would wrap, and
    // compare would throw for a position past the end.
    EXPECT_TRUE(shown.size() >= row.Found.size() &&
                shown.compare(shown.size() - row.Found.size(), std::string::npos, row.Found) == 0)
        << row.What << ": expected to end with \"" << row.Found << "\", got \"" << shown << "\"";
    if (opened) EXPECT_EQ("[S]\n", input.Text) << row.What;
    fs::remove_all(folder);
  }
}

}  // namespace
